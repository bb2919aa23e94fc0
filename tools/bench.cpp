// SPDX-License-Identifier: GPL-3.0-or-later
// bench [DEPTH [FILE]]: the engine's benchmark (the same as "orvex bench") at DEPTH, 9 if not
// given: per position the node count of the iteration lines and the time, then the totals.
// The total node count is the engine's signature: any change of search behaviour changes it.
// With FILE, the positions are that file's FEN texts, one a line ('#' starts a comment), in
// place of the built-in ones.
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "uci/bench.h"

namespace {

std::optional<std::vector<std::string>> read_positions(const char* path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::vector<std::string> fens;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') fens.push_back(line);
    return fens;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<int> depth = argc == 1   ? BENCH_DEFAULT_DEPTH
                                     : argc <= 3 ? parse_bench_depth(argv[1])
                                                 : std::nullopt;
    if (!depth) {
        std::fputs("usage: bench [DEPTH 1..50 [FILE]]\n", stderr);
        return 2;
    }
    if (argc < 3) return run_bench(*depth);
    const std::optional<std::vector<std::string>> fens = read_positions(argv[2]);
    if (!fens) {
        std::fprintf(stderr, "bench: cannot read %s\n", argv[2]);
        return 2;
    }
    return run_bench(*depth, *fens);
}
