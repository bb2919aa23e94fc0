// bench [DEPTH]: the engine's benchmark (the same as "orvex bench") at DEPTH, 9 if not given:
// per position the node count of the iteration lines and the time, then the totals. The
// total node count is the engine's signature: any change of search behaviour changes it.
#include <cstdio>
#include <optional>

#include "uci/bench.h"

int main(int argc, char** argv) {
    const std::optional<int> depth = argc == 1   ? BENCH_DEFAULT_DEPTH
                                     : argc == 2 ? parse_bench_depth(argv[1])
                                                 : std::nullopt;
    if (!depth) {
        std::fputs("usage: bench [DEPTH 1..50]\n", stderr);
        return 2;
    }
    return run_bench(*depth);
}
