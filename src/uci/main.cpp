// SPDX-License-Identifier: GPL-3.0-or-later
// orvex: a UCI chess engine; speaks UCI on standard input and output. "orvex bench [DEPTH]"
// runs the benchmark and exits; any other argument is refused with a usage line.
#include <cstdio>
#include <optional>
#include <string_view>

#include "uci/bench.h"
#include "uci/command_loop.h"

int main(int argc, char** argv) {
    if (argc == 1) return command_loop();
    if (argc <= 3 && std::string_view(argv[1]) == "bench") {
        const std::optional<int> depth = argc == 3 ? parse_bench_depth(argv[2]) : BENCH_DEFAULT_DEPTH;
        if (depth) return run_bench(*depth);
    }
    std::fputs("usage: orvex [bench [DEPTH 1..50]]\n", stderr);
    return 2;
}
