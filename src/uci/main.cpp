// SPDX-License-Identifier: GPL-3.0-or-later
// orvex: a UCI chess engine; speaks UCI on standard input and output. "orvex bench [DEPTH]"
// runs the benchmark and exits, "orvex eval [FEN]" explains the evaluation of positions; any
// other argument is refused with a usage line.
#include <cstdio>
#include <optional>
#include <span>
#include <string_view>

#include "uci/bench.h"
#include "uci/command_loop.h"
#include "uci/eval_command.h"

int main(int argc, char** argv) {
    if (argc == 1) return command_loop();
    if (argc <= 3 && std::string_view(argv[1]) == "bench") {
        const std::optional<int> depth = argc == 3 ? parse_bench_depth(argv[2]) : BENCH_DEFAULT_DEPTH;
        if (depth) return run_bench(*depth);
    }
    if (std::string_view(argv[1]) == "eval") return eval_command(std::span(argv + 2, argc - 2));
    std::fputs("usage: orvex [bench [DEPTH 1..50] | eval [FEN]]\n", stderr);
    return 2;
}
