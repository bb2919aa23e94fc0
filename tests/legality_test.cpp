// SPDX-License-Identifier: GPL-3.0-or-later
// The legality test from checkers and pinned pieces gives, for every generated move, the
// verdict of making the move and asking whether the mover's king is attacked.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "board_fixture.h"
#include "move/legal_by_making.h"
#include "move/make_move.h"
#include "move/unmake_move.h"
#include "movegen/all_moves.h"
#include "movegen/king_check.h"
#include "movegen/legality.h"
#include "perft_suites.h"
#include "random_move.h"

namespace {

template <u8 Us>
bool legal_by_making(Board& b, Move m) {
    UndoRecord undo;
    return legal_by_making<Us>(&b, m, undo);
}

// Compares the two verdicts on every move of the position and, to `depth` plies, of the
// positions its legal moves lead to; returns the number of moves compared.
template <u8 Us>
long compare_verdicts(Board& b, int depth, const std::string& fen) {
    MoveList list;
    generate_all_moves<Us>(list, &b);
    const KingSafety safety = king_safety<Us>(&b);
    long compared = 0;
    for (int i = 0; i < list.move_count; ++i) {
        const Move m = list.moves[i];
        const bool made = legal_by_making<Us>(b, m);
        const bool verdict = is_legal<Us>(&b, safety, m, [&] { return legal_by_making<Us>(b, m); });
        EXPECT_EQ(verdict, made) << fen << " move " << square_text(move_from(m)) << square_text(move_to(m));
        ++compared;
        if (made && depth > 1) {
            UndoRecord undo;
            make_move<Us>(&b, m, undo);
            compared += compare_verdicts<Us ^ 1>(b, depth - 1, fen);
            unmake_move<Us>(&b, m, undo);
        }
    }
    return compared;
}

long compare_from(const std::string& fen, int depth) {
    set_position(fen);
    return board.colour_move == WHITE ? compare_verdicts<WHITE>(board, depth, fen)
                                      : compare_verdicts<BLACK>(board, depth, fen);
}

}  // namespace

TEST(Legality, AgreesWithMakeAndTestOnEveryMoveOfThePerftSuitesToThreePlies) {
    long compared = 0;
    int positions = 0;
    for (const std::string& fen : perft_suite_fens()) {
        compared += compare_from(fen, 3);
        ++positions;
    }
    EXPECT_GE(positions, 270);
    EXPECT_GT(compared, 3000000);
}

// Hand-made boards: no king, two kings, kings side by side, pawns on their own first rank,
// a king in check from several pieces at once, en passant along the king's rank.
TEST(Legality, AgreesWithMakeAndTestOnOddBoards) {
    for (const char* fen :
         {"8/8/8/8/8/8/8/R6B w - - 0 1", "4k3/8/8/8/8/8/8/K3K2R w K - 0 1", "8/8/8/8/8/8/6k1/6KR w - - 0 1",
          "4k3/8/8/8/8/8/8/P3K2p w - - 0 1", "4k3/8/8/8/1b6/8/3r4/4K2R w K - 0 1", "8/8/8/K2pP2r/8/8/8/7k w - d6 0 1",
          "8/8/8/8/k2Pp2R/8/8/7K b - d3 0 1", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1",
          "QQQQQQQQ/Q6Q/Q6Q/Q5kQ/Q6Q/Q6Q/Q6Q/QQQQQQQK w - - 0 1"})
        compare_from(fen, 3);
}

// Random games from the start and from a middlegame, played on by random legal moves.
TEST(Legality, AgreesWithMakeAndTestAlongRandomGames) {
    std::mt19937 random(31);
    long compared = 0;
    for (int game = 0; game < 200; ++game) {
        set_position(game % 2 ? "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4"
                              : "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
        for (int ply = 0; ply < 120; ++ply) {
            compared += board.colour_move == WHITE ? compare_verdicts<WHITE>(board, 1, "game")
                                                   : compare_verdicts<BLACK>(board, 1, "game");
            Move legal[256];
            MoveList list;
            generate_moves_of_side_to_move(list, &board);
            int count = 0;
            for (int i = 0; i < list.move_count; ++i) {
                const bool ok = board.colour_move == WHITE ? legal_by_making<WHITE>(board, list.moves[i])
                                                           : legal_by_making<BLACK>(board, list.moves[i]);
                if (ok) legal[count++] = list.moves[i];
            }
            if (count == 0) break;
            play_random_move(random, legal, count);
        }
    }
    EXPECT_GT(compared, 500000);
}
