// SPDX-License-Identifier: GPL-3.0-or-later
// perft "FEN" DEPTH            prints the number of leaf nodes at DEPTH
// perft --divide "FEN" DEPTH   first prints one line per legal root move ("e2e4: 20")
// FEN may also be "startpos".
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "board/fen.h"
#include "ground/output.h"
#include "move/perft.h"
#include "movegen/attacks.h"
#include "uci/move_text.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: perft [--divide] \"FEN\"|startpos DEPTH\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool divide = false;
    int first = 1;
    if (argc > 1 && std::string_view(argv[1]) == "--divide") {
        divide = true;
        first = 2;
    }
    if (argc != first + 2) return usage();
    const std::string fen = argv[first];
    char* end = nullptr;
    const long depth = std::strtol(argv[first + 1], &end, 10);
    if (*end != 0 || depth < 0 || depth > 20) return usage();

    init_attack_tables();
    Board board{};
    read_fen(&board, fen == "startpos" ? std::string(START_POSITION_LINE) : "position fen " + fen);
    out_flush();

    const auto start = std::chrono::steady_clock::now();
    std::uint64_t nodes;
    if (divide)
        nodes = perft_divide(&board, int(depth), [](Move m, std::uint64_t n) {
            std::printf("%s: %llu\n", move_text(m).c_str(), static_cast<unsigned long long>(n));
        });
    else
        nodes = perft(&board, int(depth));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "time %.3f s, %.0f nodes/s\n", seconds, seconds > 0 ? double(nodes) / seconds : 0.0);
    std::printf("%llu\n", static_cast<unsigned long long>(nodes));
    return 0;
}
