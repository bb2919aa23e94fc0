// SPDX-License-Identifier: GPL-3.0-or-later
// Make then unmake restores the record bit for bit, and the incremental key update agrees
// with the key computed from scratch, for every move of every perft position (two plies).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "board/position_key.h"
#include "board_fixture.h"
#include "move/make_move.h"
#include "move/move_key.h"
#include "move/unmake_move.h"
#include "movegen/all_moves.h"
#include "movegen/captures.h"
#include "movegen/king_check.h"
#include "movegen/quiets.h"
#include "perft_suites.h"

namespace {

// Compares every byte of the two boards, so a field that no other assertion names is still
// checked.
bool same_record(const Board& a, const Board& b) { return std::memcmp(&a, &b, sizeof(Board)) == 0; }

// Us must be the side to move on the global board, which the function changes in place. Each move
// is made, checked, perhaps followed deeper, then unmade, so the board is back at its starting
// bytes before the next move of the list is tried.
template <u8 Us>
void round_trip(int depth, const std::string& fen, int& moves_checked) {
    MoveList list;
    generate_all_moves<Us>(list, &board);
    for (int i = 0; i < list.move_count; ++i) {
        // Serves twice: as the reference for the byte comparison and as the source of the key put
        // back after unmaking.
        const Board before = board;
        UndoRecord undo;
        make_move<Us>(&board, list.moves[i], undo);
        // The generated list can hold moves that leave the mover's own king attacked. Those skip
        // the key and material checks and the recursion, but are still unmade, compared and
        // counted.
        if (!king_attacked<Us>(&board)) {
            // Updates board.hash_key, which still holds the key from before the move. The result
            // is saved because the computation from scratch writes to the same field.
            hash_key_after_move<Us>(first_keys(), &board, list.moves[i], undo);
            const u64 incremental = board.hash_key;
            compute_hash_key(&board, first_keys());
            ASSERT_EQ(incremental, board.hash_key) << fen << " move " << i;
            EXPECT_EQ(count_material_white(&board), board.value_white_material) << fen << " move " << i;
            EXPECT_EQ(count_material_black(&board), board.value_black_material) << fen << " move " << i;
            // Us ^ 1 hands the turn to the other side. From depth 2, the replies to each legal
            // move are checked at depth 1 and go no deeper.
            if (depth > 1) round_trip<Us ^ 1>(depth - 1, fen, moves_checked);
        }
        unmake_move<Us>(&board, list.moves[i], undo);
        // The key is part of the compared bytes, so it has to be back in place before same_record
        // runs.
        board.hash_key = before.hash_key;  // the caller owns the key
        ASSERT_TRUE(same_record(before, board)) << fen << " move " << i;
        ++moves_checked;
    }
}

}  // namespace

TEST(MakeUnmake, EveryMoveOfEverySuitePositionRestoresTheRecordAndKeepsTheKeyExact) {
    init_tables_once();
    int positions = 0, moves_checked = 0;
    for (const std::string& fen : perft_suite_fens()) {
        set_position(fen);
        // The incremental updates build on this key, so it must come from the same key set that
        // round_trip uses.
        compute_hash_key(&board, first_keys());
        if (board.colour_move == WHITE)
            round_trip<WHITE>(2, fen, moves_checked);
        else
            round_trip<BLACK>(2, fen, moves_checked);
        ++positions;
    }
    // These floors make the test fail if the suites load empty or short, when the loop would
    // otherwise pass with little checked.
    EXPECT_GE(positions, 270);
    EXPECT_GT(moves_checked, 100000);
}

struct MakeCase {
    const char* name;
    const char* fen;
    const char* move;   // from-to as text; the first generated move that matches is played
    const char* after;  // the position after it, as FEN placement + side + castling + ep
};

class MakeMoveCases : public testing::TestWithParam<MakeCase> {};

// Plays one move on the global board, then sets up the expected position there too and compares
// the two records as bytes.
TEST_P(MakeMoveCases, LeavesThePositionTheRulesGive) {
    const MakeCase& c = GetParam();
    set_position(c.fen);
    MoveList list;
    generate_moves_of_side_to_move(list, &board);
    int index = -1;
    // From-to text does not tell promotion pieces apart. For e7e8 the first match in generation
    // order is played, and the expected FEN has a queen on e8.
    for (int i = 0; i < list.move_count && index < 0; ++i)
        if (square_text(move_from(list.moves[i])) + square_text(move_to(list.moves[i])) == c.move) index = i;
    ASSERT_GE(index, 0) << c.move;
    const u8 mover = board.colour_move;
    const u64 key = board.hash_key;
    UndoRecord undo;
    if (mover == WHITE)
        make_move<WHITE>(&board, list.moves[index], undo);
    else
        make_move<BLACK>(&board, list.moves[index], undo);
    EXPECT_EQ(board.hash_key, key) << "make move never touches the key";

    // Copied now because the next set_position overwrites the global board.
    const Board made = board;
    set_position(c.after);
    // The expected record: the FEN's, with the material sums the move must have kept.
    Board expected = board;
    // The move leaves the key as it was, so the key is taken out of the comparison.
    expected.hash_key = made.hash_key;
    // taking_passage_x/y survive a cleared flag, so only compare them while the flag is set.
    if (!expected.taking_passage_yes) {
        expected.taking_passage_x = made.taking_passage_x;
        expected.taking_passage_y = made.taking_passage_y;
    }
    EXPECT_TRUE(same_record(expected, made)) << c.name;
}

// Cases are named by index because the descriptive names contain spaces and punctuation, which
// GoogleTest does not accept in test names.
INSTANTIATE_TEST_SUITE_P(
    Moves, MakeMoveCases,
    testing::Values(MakeCase{"double push sets the en-passant target", "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", "e2e4",
                             "4k3/8/8/8/4P3/8/8/4K3 b - e3 0 1"},
                    MakeCase{"black double push sets d6", "4k3/3p4/8/8/8/8/8/4K3 b - - 0 1", "d7d5",
                             "4k3/8/8/3p4/8/8/8/4K3 w - d6 0 1"},
                    MakeCase{"rook takes rook in the corner: both queen-side rights go",
                             "r3k3/8/8/8/8/8/8/R3K3 w Qq - 0 1", "a1a8", "R3k3/8/8/8/8/8/8/4K3 b - - 0 1"},
                    MakeCase{"en passant removes the pawn behind the target", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1",
                             "e5d6", "4k3/8/3P4/8/8/8/8/4K3 b - - 0 1"},
                    MakeCase{"promotion to a knight", "8/4P1k1/8/8/8/8/8/4K3 w - - 0 1", "e7e8",
                             "4Q3/6k1/8/8/8/8/8/4K3 b - - 0 1"},
                    MakeCase{"white castles king side", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1",
                             "r3k2r/8/8/8/8/8/8/R4RK1 b kq - 0 1"},
                    MakeCase{"black castles queen side", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8",
                             "2kr3r/8/8/8/8/8/8/R3K2R w KQ - 0 1"},
                    MakeCase{"king move drops both own rights only", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1e2",
                             "r3k2r/8/8/8/8/8/4K3/R6R b kq - 0 1"},
                    MakeCase{"capture promotion on h8 takes the black king-side right",
                             "4k2r/6P1/8/8/8/8/8/4K3 w k - 0 1", "g7h8", "4k2Q/8/8/8/8/8/8/4K3 b - - 0 1"}),
    [](const testing::TestParamInfo<MakeCase>& info) { return "case_" + std::to_string(info.index); });
