// SPDX-License-Identifier: GPL-3.0-or-later
// Perft: leaf counts of the legal move tree against published counts. Each position runs
// every listed depth whose count stays under a node budget (ORVEX_PERFT_MAX_NODES, default
// 2 million), so CI stays quick; raise the budget for the deep run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board_fixture.h"
#include "move/perft.h"

namespace {

struct PerftCase {
    std::string fen;
    std::vector<std::pair<int, std::uint64_t>> counts;  // (depth, leaves)
};

// Lines look like "FEN ;D1 20 ;D2 400" or "FEN; D1 20; D2 400".
std::vector<PerftCase> load(const std::string& file) {
    std::ifstream in(std::string(ORVEX_TEST_DATA) + "/" + file);
    std::vector<PerftCase> cases;
    std::string line;
    while (std::getline(in, line)) {
        if (line.find(';') == std::string::npos) continue;
        std::stringstream fields(line);
        std::string field;
        std::getline(fields, field, ';');
        PerftCase c;
        c.fen = field.substr(0, field.find_last_not_of(' ') + 1);
        while (std::getline(fields, field, ';')) {
            std::stringstream words(field);
            std::string depth;
            std::uint64_t count;
            if (words >> depth >> count) c.counts.emplace_back(std::stoi(depth.substr(1)), count);
        }
        cases.push_back(c);
    }
    return cases;
}

std::uint64_t node_budget() {
    const char* value = std::getenv("ORVEX_PERFT_MAX_NODES");
    return value ? std::strtoull(value, nullptr, 10) : 2000000;
}

void check_suite(const std::string& file, std::size_t minimum_positions) {
    const auto cases = load(file);
    ASSERT_GE(cases.size(), minimum_positions) << file;
    const std::uint64_t budget = node_budget();
    int checked = 0;
    for (const PerftCase& c : cases) {
        for (const auto& [depth, expected] : c.counts) {
            if (expected > budget && depth > 1) continue;
            set_position(c.fen);
            EXPECT_EQ(perft(&board, depth), expected) << c.fen << " depth " << depth;
            ++checked;
        }
    }
    EXPECT_GE(checked, int(cases.size()));
}

}  // namespace

TEST(Perft, InitialPositionToDepthFive) {
    set_position("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    EXPECT_EQ(perft(&board, 1), 20u);
    EXPECT_EQ(perft(&board, 2), 400u);
    EXPECT_EQ(perft(&board, 3), 8902u);
    EXPECT_EQ(perft(&board, 4), 197281u);
    EXPECT_EQ(perft(&board, 5), 4865609u);
}

TEST(Perft, KiwipeteToDepthFour) {
    set_position("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    EXPECT_EQ(perft(&board, 1), 48u);
    EXPECT_EQ(perft(&board, 2), 2039u);
    EXPECT_EQ(perft(&board, 3), 97862u);
    EXPECT_EQ(perft(&board, 4), 4085603u);
}

TEST(Perft, ClassicSuite) { check_suite("perft_suite.epd", 127); }

// Positions picked from a large suite for castling rights, en-passant targets and pawns
// about to promote.
TEST(Perft, SampledSuiteWithCastlingEnPassantAndPromotions) { check_suite("perft_marcel_sample.epd", 120); }

// Hand-picked traps: en passant that would expose the king (pinned capturer), en passant
// out of check, castling that gives check, promotions out of check, under-promotions.
TEST(Perft, SpecialCases) { check_suite("perft_traps.epd", 20); }

TEST(Perft, DivideListsEveryLegalRootMoveWithItsSubtree) {
    set_position("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    std::vector<std::pair<Move, std::uint64_t>> seen;
    const auto total = perft_divide(&board, 3, [&](Move m, std::uint64_t n) { seen.emplace_back(m, n); });
    EXPECT_EQ(total, 8902u);
    ASSERT_EQ(seen.size(), 20u);
    EXPECT_EQ(square_text(move_from(seen[0].first)) + square_text(move_to(seen[0].first)), "b1a3");
    EXPECT_EQ(seen[0].second, 400u);
}
