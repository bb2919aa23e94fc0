// SPDX-License-Identifier: GPL-3.0-or-later
// The count of legal moves without a list gives what listing the moves and making each one
// gives, wherever the positions come from: the perft suites and their traps to three plies,
// hand-made boards, and random games.
#include "move/legal_count.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "board_fixture.h"
#include "move/legal_by_making.h"
#include "movegen/all_moves.h"
#include "perft_suites.h"
#include "random_move.h"

namespace {

// The plain procedure: every listed move made, kept when the mover's king is safe.
template <u8 Us>
int listed_legal_moves(Board& b, Move (&legal)[256]) {
    MoveList list;
    generate_all_moves<Us>(list, &b);
    int count = 0;
    for (int i = 0; i < list.move_count; ++i) {
        UndoRecord undo;
        if (legal_by_making<Us>(&b, list.moves[i], undo)) legal[count++] = list.moves[i];
    }
    return count;
}

// Compares the two counts here and, to `depth` plies, wherever the legal moves lead; returns
// the number of positions compared.
template <u8 Us>
long compare_counts(Board& b, int depth, const std::string& fen) {
    Move legal[256];
    const int listed = listed_legal_moves<Us>(b, legal);
    const Board before = b;
    EXPECT_EQ(count_legal_moves<Us>(&b), listed) << fen;
    EXPECT_EQ(std::memcmp(&before, &b, sizeof b), 0) << fen << ": the count changed the board";
    long compared = 1;
    if (depth > 1)
        for (int i = 0; i < listed; ++i) {
            UndoRecord undo;
            make_move<Us>(&b, legal[i], undo);
            compared += compare_counts<Us ^ 1>(b, depth - 1, fen);
            unmake_move<Us>(&b, legal[i], undo);
        }
    return compared;
}

long compare_from(const std::string& fen, int depth) {
    set_position(fen);
    return board.colour_move == WHITE ? compare_counts<WHITE>(board, depth, fen)
                                      : compare_counts<BLACK>(board, depth, fen);
}

}  // namespace

TEST(LegalCount, IsTheListsCountOnEveryPositionOfThePerftSuitesToThreePlies) {
    long compared = 0;
    for (const std::string& fen : perft_suite_fens()) compared += compare_from(fen, 3);
    EXPECT_GT(compared, 100000);
}

// No king, two kings, pawns on their own first rank, double checks, en passant along the
// king's rank and against a pin, promotions by push and capture while pinned, a side with
// more moves than a list holds.
TEST(LegalCount, IsTheListsCountOnOddBoards) {
    for (const char* fen :
         {"8/8/8/8/8/8/8/R6B w - - 0 1", "4k3/8/8/8/8/8/8/K3K2R w K - 0 1", "4k3/8/8/8/8/8/1n6/P3K3 w - - 0 1",
          "p3k3/1N6/8/8/8/8/8/4K3 b - - 0 1", "4k3/8/8/8/1b6/8/3r4/4K2R w K - 0 1", "8/8/8/K2pP2r/8/8/8/7k w - d6 0 1",
          "8/8/8/8/k2Pp2R/8/8/7K b - d3 0 1", "8/8/8/1k6/3pP3/8/8/6BK b - e3 0 1",
          "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "2r1k3/1P6/8/8/8/8/8/1K5R w - - 0 1",
          "4k3/8/8/8/8/8/1p6/R1K5 b - - 0 1", "3rk3/8/8/8/8/8/3P4/3K4 w - - 0 1",
          "QQQQQQQQ/Q6Q/Q6Q/Q5kQ/Q6Q/Q6Q/Q6Q/QQQQQQQK w - - 0 1", "k7/qqqqqqqq/q7/8/8/Q7/QQQQQQQQ/K7 w - - 0 1"})
        compare_from(fen, 2);
}

// Random games from the start and from a middlegame, played on by random legal moves.
TEST(LegalCount, IsTheListsCountAlongRandomGames) {
    std::mt19937 random(20240817);
    long compared = 0;
    for (int game = 0; game < 300; ++game) {
        set_position(game % 2 ? "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4"
                              : "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
        for (int ply = 0; ply < 150; ++ply) {
            Move legal[256];
            const int count = board.colour_move == WHITE ? listed_legal_moves<WHITE>(board, legal)
                                                         : listed_legal_moves<BLACK>(board, legal);
            const int counted =
                board.colour_move == WHITE ? count_legal_moves<WHITE>(&board) : count_legal_moves<BLACK>(&board);
            ASSERT_EQ(counted, count) << "game " << game << " ply " << ply;
            ++compared;
            if (count == 0) break;
            play_random_move(random, legal, count);
        }
    }
    EXPECT_GT(compared, 20000);
}
