// bench [DEPTH]: the engine's benchmark (the same as "orvex bench") at DEPTH, 9 if not given:
// per position the node count of the iteration lines and the time, then the totals. The
// total node count is the engine's signature: any change of search behaviour changes it.
#include <cstdio>
#include <cstdlib>

#include "uci/bench.h"

int main(int argc, char** argv) {
    const int depth = argc > 1 ? std::atoi(argv[1]) : BENCH_DEFAULT_DEPTH;
    if (depth < 1 || depth > 50) {
        std::fprintf(stderr, "usage: bench [DEPTH 1..50]\n");
        return 2;
    }
    return run_bench(depth);
}
