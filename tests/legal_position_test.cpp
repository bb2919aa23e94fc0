// SPDX-License-Identifier: GPL-3.0-or-later
// A FEN held to the rules of a legal position: what the engine's lenient reader would set up
// anyway is refused with what is wrong, and every legal position is set up as the reader
// sets it up, with the material sums a search sets.
#include "movegen/legal_position.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "board_fixture.h"
#include "perft_suites.h"

namespace {

struct RefusedCase {
    const char* fen;
    const char* problem;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.fen; }

class LegalPositionRefuses : public testing::TestWithParam<RefusedCase> {};

TEST_P(LegalPositionRefuses, APositionThatIsNotLegalWithWhatIsWrong) {
    init_tables_once();
    Board b;
    EXPECT_EQ(set_up_legal_position(b, GetParam().fen), GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(
    LegalPosition, LegalPositionRefuses,
    testing::Values(
        RefusedCase{"", "no position"},
        RefusedCase{
            "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq",
            "3 fields, not 4 to 6 (placement, side to move, castling, en passant, and the two counters or not)"},
        RefusedCase{"4k3/8/8/8/8/8/4K3 w - - 0 1", "7 ranks, not 8"},
        RefusedCase{"4k3/8/8/8/8/8/8/4K3/8 w - - 0 1", "more than 8 ranks"},
        RefusedCase{"4k3/8/8/8/8/8/7/4K3 w - - 0 1", "rank 2 holds 7 squares, not 8"},
        RefusedCase{"4k3/8/8/8/8/8/8/4K4 w - - 0 1", "rank 1 holds more than 8 squares"},
        RefusedCase{"4k3/8/8/8/8/8/8/4K2RR w - - 0 1", "rank 1 holds more than 8 squares"},
        RefusedCase{"4k3/8/8/8/8/8/8/4X3 w - - 0 1", "'X' is neither a piece letter nor a count of empty squares"},
        RefusedCase{"4k3/8/8/8/8/8/8/8 w - - 0 1", "White has no king"},
        RefusedCase{"4k3/8/8/8/8/8/8/3KK3 w - - 0 1", "White has 2 kings"},
        RefusedCase{"8/8/8/8/8/8/8/4K3 w - - 0 1", "Black has no king"},
        RefusedCase{"4k3/8/8/8/8/8/PPPPPPPP/P3K3 w - - 0 1", "White has 9 pawns"},
        RefusedCase{"4k3/8/8/8/8/8/PPPPPPPP/QQ2K3 w - - 0 1",
                    "White has more pieces than 8 pawns left room to promote"},
        RefusedCase{"4k3/8/8/8/8/8/8/P3K3 w - - 0 1", "a pawn on a1, a rank where no pawn can stand"},
        RefusedCase{"3pk3/8/8/8/8/8/8/4K3 w - - 0 1", "a pawn on d8, a rank where no pawn can stand"},
        RefusedCase{"4k3/8/8/8/8/8/8/4K3 x - - 0 1", "side to move 'x', not w or b"},
        RefusedCase{"4k3/8/8/8/8/8/8/4K2R w KK - 0 1", "castling field 'KK': K, Q, k and q, each at most once, or -"},
        RefusedCase{"4k3/8/8/8/8/8/8/4K2R w A - 0 1", "castling field 'A': K, Q, k and q, each at most once, or -"},
        RefusedCase{"4k3/8/8/8/8/8/8/4K2R w Q - 0 1", "castling Q needs White's king on e1 and a rook on a1"},
        RefusedCase{"r3k3/8/8/8/8/8/8/4K2R w Kk - 0 1", "castling k needs Black's king on e8 and a rook on h8"},
        RefusedCase{"4k3/8/8/8/4P3/8/8/4K3 b - e4 0 1",
                    "en passant field 'e4': a square on rank 3 with Black to move, or -"},
        RefusedCase{"4k3/8/8/8/8/8/4P3/4K3 b - e3 0 1",
                    "en passant on e3 needs a White pawn on e4 and e3 and e2 empty"},
        RefusedCase{"4k3/3n4/8/3p4/8/8/8/4K3 w - d6 0 1",
                    "en passant on d6 needs a Black pawn on d5 and d6 and d7 empty"},
        RefusedCase{"4k3/8/8/8/8/8/8/4K3 w - - x 1", "halfmove counter 'x' is not a number"},
        RefusedCase{"4k3/8/8/8/8/8/8/4K3 w - - 0 0", "move number '0' is not a number from 1 on"},
        RefusedCase{
            "4k3/8/8/8/8/8/8/4K3 w - - 0 1 extra",
            "7 fields, not 4 to 6 (placement, side to move, castling, en passant, and the two counters or not)"},
        // White to move while Black's king stands in check; with Black to move it is legal.
        RefusedCase{"4k3/8/8/8/8/8/8/4RK2 w - - 0 1", "the side not to move (Black) is in check"},
        RefusedCase{"4k3/4r3/8/8/8/8/8/4K3 b - - 0 1", "the side not to move (White) is in check"},
        RefusedCase{"8/8/8/8/8/8/3kK3/8 w - - 0 1", "the side not to move (Black) is in check"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return "Case" + std::to_string(info.index); });

}  // namespace

// Every position of the perft suites is legal, and is set up exactly as the engine's reader
// sets it up; blanks between the fields do not matter, and the counters may be left off.
TEST(LegalPosition, SetsUpEveryPerftSuitePositionAsTheEnginesReaderDoes) {
    for (const std::string& fen : perft_suite_fens()) {
        set_position(fen);
        Board b;
        ASSERT_EQ(set_up_legal_position(b, "  " + fen + "  "), "") << fen;
        EXPECT_EQ(std::memcmp(&b, &board, sizeof b), 0) << fen;
    }
    Board b;
    EXPECT_EQ(set_up_legal_position(b, "4k3/8/8/8/8/8/8/4RK2\tb  -   - "), "");
    EXPECT_EQ(b.colour_move, BLACK);
    EXPECT_EQ(b.value_white_material, 600);
    EXPECT_EQ(set_up_legal_position(b, "rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 3"), "");
    EXPECT_EQ(b.taking_passage_yes, 1);
}
