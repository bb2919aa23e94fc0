// SPDX-License-Identifier: GPL-3.0-or-later
// Attack tables, generation order and scores, castling rules and the attack tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_fixture.h"
#include "movegen/all_moves.h"
#include "movegen/captures.h"
#include "movegen/king_check.h"
#include "movegen/quiets.h"

namespace {

Bitboard squares(std::initializer_list<const char*> names) {
    Bitboard b = 0;
    for (const char* n : names) b |= square_bit[(n[1] - '1') * 8 + (n[0] - 'a')];
    return b;
}

std::string text(Move m) { return square_text(move_from(m)) + square_text(move_to(m)); }

std::vector<std::string> texts(const MoveList& list, int from, int to) {
    std::vector<std::string> result;
    for (int i = from; i < to; ++i) result.push_back(text(list.moves[i]));
    return result;
}

MoveList all_moves() {
    MoveList list;
    generate_moves_of_side_to_move(list, &board);
    return list;
}

}  // namespace

TEST(Attacks, SlidersStopAtTheFirstBlockerAndIgnoreEdgeSquares) {
    init_tables_once();
    EXPECT_EQ(rook_attacks(0, 0),
              squares({"a2", "a3", "a4", "a5", "a6", "a7", "a8", "b1", "c1", "d1", "e1", "f1", "g1", "h1"}));
    EXPECT_EQ(bishop_attacks(0, 0), squares({"b2", "c3", "d4", "e5", "f6", "g7", "h8"}));
    const Bitboard d4 = rook_attacks(27, squares({"d6", "f4"}));
    EXPECT_EQ(d4, squares({"d5", "d6", "e4", "f4", "d1", "d2", "d3", "a4", "b4", "c4"}));
    EXPECT_EQ(rook_attacks(0, squares({"a8", "h1"})), rook_attacks(0, 0));
    EXPECT_EQ(queen_attacks(27, squares({"d6", "f6"})),
              rook_attacks(27, squares({"d6", "f6"})) | bishop_attacks(27, squares({"d6", "f6"})));
}

TEST(Attacks, MagicLookupsAgreeWithRayWalksForEveryRelevantOccupancy) {
    init_tables_once();
    for (int s = 0; s < 64; ++s) {
        // Every subset of the mask, and the same with the squares outside it filled.
        for (const Bitboard mask : {rook_mask[s], bishop_mask[s]}) {
            Bitboard occupancy = 0;
            do {
                for (const Bitboard occ : {occupancy, occupancy | ~mask}) {
                    ASSERT_EQ(rook_attacks(s, occ), rook_attacks_by_rays(s, occ)) << s;
                    ASSERT_EQ(bishop_attacks(s, occ), bishop_attacks_by_rays(s, occ)) << s;
                }
                occupancy = (occupancy - mask) & mask;
            } while (occupancy);
        }
    }
}

TEST(Attacks, TheClassicMultipliersAreKeptAndTheTablesArePacked) {
    EXPECT_EQ(rook_magic[0], 0x0080001020400080u);
    EXPECT_EQ(rook_magic[28], 0x0000040080080080u);
    EXPECT_EQ(bishop_magic[63], 0x0002020202020200u);
    EXPECT_EQ(ROOK_TABLE_SIZE, 102400u);
    EXPECT_EQ(BISHOP_TABLE_SIZE, 5248u);
}

TEST(Attacks, LeaperAndPawnTables) {
    EXPECT_EQ(white_pawn_attacks[8], squares({"b3"}));
    EXPECT_EQ(white_pawn_attacks[55], squares({"g8"}));
    EXPECT_EQ(black_pawn_attacks[48], squares({"b6"}));
    EXPECT_EQ(black_pawn_attacks[15], squares({"g1"}));
    EXPECT_EQ(white_pawn_attacks[3], 0u);
    EXPECT_EQ(knight_attacks[0], squares({"b3", "c2"}));
    EXPECT_EQ(king_attacks[0], squares({"a2", "b1", "b2"}));
    EXPECT_EQ(rook_mask[0], squares({"a2", "a3", "a4", "a5", "a6", "a7", "b1", "c1", "d1", "e1", "f1", "g1"}));
}

TEST(MoveWord, PacksAndUnpacksEveryField) {
    EXPECT_EQ(pack_move(PIECE_KNIGHT, 21, 6, MOVE_QUIET, 0), 39084096);
    const Move m = pack_move(PIECE_PAWN, 56, 49, MOVE_CAPTURE_PROMOTE_QUEEN, PIECE_ROOK);
    EXPECT_EQ(move_piece(m), PIECE_PAWN);
    EXPECT_EQ(move_to(m), 56);
    EXPECT_EQ(move_from(m), 49);
    EXPECT_EQ(move_type(m), MOVE_CAPTURE_PROMOTE_QUEEN);
    EXPECT_EQ(move_captured(m), PIECE_ROOK);
}

TEST(Generation, InitialPositionInGenerationOrder) {
    set_position("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    MoveList list = all_moves();
    EXPECT_EQ(list.capture_count, 0);
    EXPECT_EQ(
        texts(list, 0, list.move_count),
        (std::vector<std::string>{"b1a3", "b1c3", "g1f3", "g1h3", "a2a3", "a2a4", "b2b3", "b2b4", "c2c3", "c2c4",
                                  "d2d3", "d2d4", "e2e3", "e2e4", "f2f3", "f2f4", "g2g3", "g2g4", "h2h3", "h2h4"}));
    set_position("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1");
    list = all_moves();
    EXPECT_EQ(texts(list, 0, 6), (std::vector<std::string>{"b8a6", "b8c6", "g8f6", "g8h6", "a7a5", "a7a6"}));
    EXPECT_EQ(texts(list, 18, 20), (std::vector<std::string>{"h7h5", "h7h6"}));
}

TEST(Generation, QuietScoresComeFromTheGivenScores) {
    set_position("4k3/8/8/8/8/8/8/4K1N1 w - - 0 1");
    QuietScores scores{};
    scores[PIECE_KNIGHT][21] = 777;
    MoveList list;
    generate_all_moves<WHITE>(list, &board, scores);
    for (int i = 0; i < list.move_count; ++i)
        EXPECT_EQ(list.scores[i], text(list.moves[i]) == "g1f3" ? 777 : 0) << text(list.moves[i]);
}

TEST(Generation, PawnOnB7PromotesByPushThenByCaptureQueenFirst) {
    set_position("r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1");
    MoveList list;
    generate_captures<WHITE>(list, &board);
    ASSERT_EQ(list.move_count, 8);
    EXPECT_EQ(list.capture_count, 8);
    const int types[8] = {15, 14, 13, 12, 25, 24, 23, 22};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(move_type(list.moves[i]), types[i]);
        EXPECT_EQ(text(list.moves[i]), i < 4 ? "b7b8" : "b7a8");
        EXPECT_EQ(move_captured(list.moves[i]), i < 4 ? 0 : PIECE_ROOK);
        EXPECT_EQ(list.scores[i], SPECIAL_MOVE_SCORE);
    }
}

TEST(Generation, CaptureScoresAndEnPassantOrder) {
    // exd6 (knight, 2*10-1) comes before the en-passant capture on f6.
    set_position("4k3/8/3n4/4Pp2/8/8/8/4K3 w - f6 0 1");
    MoveList list;
    generate_captures<WHITE>(list, &board);
    ASSERT_EQ(list.move_count, 2);
    EXPECT_EQ(text(list.moves[0]), "e5d6");
    EXPECT_EQ(list.scores[0], 19);
    EXPECT_EQ(move_type(list.moves[1]), MOVE_EN_PASSANT);
    EXPECT_EQ(text(list.moves[1]), "e5f6");
    EXPECT_EQ(move_captured(list.moves[1]), PIECE_PAWN);
    EXPECT_EQ(list.scores[1], SPECIAL_MOVE_SCORE);

    set_position("3qk3/8/8/8/8/8/8/3QK2r w - - 0 1");
    list = all_moves();
    EXPECT_EQ(list.capture_count, 1);
    EXPECT_EQ(list.scores[0], 45);  // queen takes queen
    set_position("4k3/8/8/8/8/8/8/4Kr2 w - - 0 1");
    generate_captures<WHITE>(list, &board);
    EXPECT_EQ(list.scores[0], 34);  // king takes rook
}

TEST(Generation, CastlingFollowsTheKingsOwnMovesQueenSideFirst) {
    set_position("4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1");
    MoveList list = all_moves();
    std::vector<std::string> moves = texts(list, 0, 7);
    EXPECT_EQ(moves, (std::vector<std::string>{"e1d1", "e1f1", "e1d2", "e1e2", "e1f2", "e1c1", "e1g1"}));
    EXPECT_EQ(move_type(list.moves[5]), MOVE_CASTLE_QUEEN_SIDE);
    EXPECT_EQ(move_type(list.moves[6]), MOVE_CASTLE_KING_SIDE);
    EXPECT_EQ(list.moves[6], pack_move(PIECE_KING, 6, 4, MOVE_CASTLE_KING_SIDE, 0));
    EXPECT_EQ(list.scores[6], SPECIAL_MOVE_SCORE);
}

TEST(Generation, CastlingRefusedThroughCheckOrBlockersButNotForAnAttackedB1) {
    struct Case {
        const char* fen;
        bool queen_side;
    } cases[] = {
        {"1r2k3/8/8/8/8/8/8/R3K3 w Q - 0 1", true},   // b1 attacked: allowed
        {"4k3/8/8/8/8/8/8/RN2K3 w Q - 0 1", false},   // b1 occupied
        {"4r1k1/8/8/8/8/8/8/R3K3 w Q - 0 1", false},  // in check
        {"3rk3/8/8/8/8/8/8/R3K3 w Q - 0 1", false},   // d1 attacked
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", false},    // no right
    };
    for (const Case& c : cases) {
        set_position(c.fen);
        MoveList list = all_moves();
        bool found = false;
        for (int i = 0; i < list.move_count; ++i) found |= move_type(list.moves[i]) == MOVE_CASTLE_QUEEN_SIDE;
        EXPECT_EQ(found, c.queen_side) << c.fen;
    }
}

TEST(Generation, PawnPushesStopAtBlockers) {
    set_position("4k3/8/8/8/4p3/8/4P3/4K3 w - - 0 1");
    MoveList list = all_moves();
    EXPECT_EQ(texts(list, list.move_count - 1, list.move_count), (std::vector<std::string>{"e2e3"}));
    EXPECT_NE(move_piece(list.moves[list.move_count - 2]), PIECE_PAWN);
    set_position("4k3/8/8/8/8/4p3/4P3/4K3 w - - 0 1");
    list = all_moves();
    for (int i = 0; i < list.move_count; ++i) EXPECT_NE(move_piece(list.moves[i]), PIECE_PAWN);
}

TEST(Generation, ListNeverGrowsPastTwoHundredFiftyFiveEntries) {
    // Twenty-eight queens around the border have 288 pseudo-legal moves.
    set_position("QQQQQQQQ/Q6Q/Q6Q/Q6Q/Q6Q/Q6Q/Q6Q/QQQQQQQQ w - - 0 1");
    MoveList list = all_moves();
    EXPECT_EQ(list.move_count, 255);
}

TEST(AttackTests, FirstAttackerKindAndKingChecks) {
    set_position("4r2k/8/8/8/7q/8/8/4K3 w - - 0 1");
    EXPECT_EQ(square_attacked_by<BLACK>(&board, 4), PIECE_ROOK);
    struct Case {
        const char* fen;
        u8 white, black;
    } cases[] = {
        {"4k3/8/8/8/8/8/3p4/4K3 w - - 0 1", PIECE_PAWN, 0},
        {"4k3/8/8/8/8/8/4p3/4K3 w - - 0 1", 0, 0},
        {"4k3/5P2/8/8/8/8/8/4K3 b - - 0 1", 0, PIECE_PAWN},
        {"4r2k/8/8/8/8/8/4B3/4K3 w - - 0 1", 0, 0},
        {"8/8/8/8/8/8/7k/6K1 w - - 0 1", PIECE_KING, PIECE_KING},
        {"8/8/8/8/8/8/8/8 w - - 0 1", 0, 0},  // no kings: never attacked
    };
    for (const Case& c : cases) {
        set_position(c.fen);
        EXPECT_EQ(king_attacked<WHITE>(&board), c.white) << c.fen;
        EXPECT_EQ(king_attacked<BLACK>(&board), c.black) << c.fen;
    }
}
