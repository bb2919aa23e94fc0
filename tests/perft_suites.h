// SPDX-License-Identifier: GPL-3.0-or-later
// The positions of the perft suites in tests/data, for tests that walk the move tree from
// each of them: the FEN of every line, its counts left off.
#pragma once

#include <fstream>
#include <string>
#include <utility>
#include <vector>

inline std::vector<std::string> perft_suite_fens() {
    std::vector<std::string> fens;
    for (const char* file : {"perft_suite.epd", "perft_marcel_sample.epd", "perft_traps.epd"}) {
        std::ifstream in(std::string(ORVEX_TEST_DATA) + "/" + file);
        for (std::string line; std::getline(in, line);) {
            std::string fen = line.substr(0, line.find(';'));
            if (fen.size() >= 10) fens.push_back(std::move(fen));
        }
    }
    return fens;
}
