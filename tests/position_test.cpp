// SPDX-License-Identifier: GPL-3.0-or-later
// The "position" command: FEN reading with its edge cases, the move list, the key history.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "board_fixture.h"
#include "movegen/all_moves.h"
#include "uci/engine.h"

namespace {

// An engine of its own, with the keys of a first "uci", to send "position" lines to.
class PositionCommand : public testing::Test {
protected:
    void SetUp() override {
        init_tables_once();
        engine_->game.keys.generate();
    }

    // Runs a "position" line through the dispatcher and returns what it wrote.
    std::string position(const std::string& line) {
        std::string written;
        output_capture(&written);
        engine_->dispatch(line);
        output_capture(nullptr);
        return written;
    }

    const Board& game_board() const { return engine_->game.board; }
    const GameHistory& history() const { return engine_->game.history; }

    // The key the engine gives the position of a bare FEN.
    u64 key_of_fen(const std::string& fen) {
        set_position(fen);
        compute_hash_key(&board, engine_->game.keys);
        return board.hash_key;
    }

private:
    std::unique_ptr<Engine> engine_ = std::make_unique<Engine>();
};

}  // namespace

TEST_F(PositionCommand, StartposSetsUpTheInitialPositionWithItsKeyAsTheOnlyHistoryEntry) {
    EXPECT_EQ(position("position startpos"), "");
    EXPECT_EQ(game_board().colour_move, WHITE);
    EXPECT_EQ(game_board().castling_K + game_board().castling_Q + game_board().castling_k + game_board().castling_q, 4);
    EXPECT_EQ(game_board().taking_passage_yes, 0);
    EXPECT_EQ(game_board().white_name_from_coord[4], PIECE_KING);
    EXPECT_EQ(history().count, 0);
    const u64 key = game_board().hash_key;
    EXPECT_EQ(history().keys[0], key);
    EXPECT_EQ(history().keys[1], 1u);  // unused entries hold their index
    EXPECT_EQ(history().keys[999], 999u);
    EXPECT_EQ(key, key_of_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"));
}

TEST_F(PositionCommand, AnyLineNotStartingWithPositionFenGivesTheInitialPosition) {
    position("position startpos");
    const u64 initial = game_board().hash_key;
    for (const char* line : {"position", "position  fen 8/8/8/8/8/8/8/8 w - - 0 1", "positionfoo moves"}) {
        position(line);
        EXPECT_EQ(game_board().hash_key, initial) << line;
    }
}

TEST_F(PositionCommand, MovesAreRecordedInTheGameHistory) {
    EXPECT_EQ(position("position startpos moves e2e4 e7e5"), "");
    EXPECT_EQ(history().count, 2);
    const u64 after_e5 = game_board().hash_key;
    const u64 e1 = history().keys[1], e2 = history().keys[2];
    EXPECT_EQ(e1, key_of_fen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"));
    EXPECT_EQ(e2, after_e5);
    EXPECT_EQ(e2, key_of_fen("rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2"));

    position("position startpos moves g1f3 g8f6 f3g1 f6g8");
    EXPECT_EQ(history().count, 4);
    EXPECT_EQ(history().keys[0], history().keys[4]);
    EXPECT_NE(history().keys[0], history().keys[2]);
}

TEST_F(PositionCommand, PromotionLettersChooseThePiece) {
    struct Case {
        const char* moves;
        u8 piece_on_e8;
        const char* warning;
    } cases[] = {
        {"e7e8", PIECE_QUEEN, ""},   {"e7e8q", PIECE_QUEEN, ""},  {"e7e8r", PIECE_ROOK, ""},
        {"e7e8b", PIECE_BISHOP, ""}, {"e7e8n", PIECE_KNIGHT, ""}, {"e7e8N", 0, "WARNING ! moves error\n"},
    };
    for (const Case& c : cases) {
        const std::string written =
            position(std::string("position fen 7k/4P3/8/8/8/8/8/K7 w - - 0 1 moves ") + c.moves);
        EXPECT_EQ(written, c.warning) << c.moves;
        EXPECT_EQ(game_board().white_name_from_coord[60], c.piece_on_e8) << c.moves;
    }
}

TEST_F(PositionCommand, AMoveThatMatchesNothingWarnsAndRecordsTheUnchangedKeyAgain) {
    EXPECT_EQ(position("position startpos moves e2e5 e2e4"), "WARNING ! moves error\n");
    EXPECT_EQ(history().count, 2);
    EXPECT_EQ(history().keys[1], history().keys[0]);
    EXPECT_EQ(game_board().white_name_from_coord[28], PIECE_PAWN);  // e2e4 was still played
}

TEST_F(PositionCommand, APromotionLetterPastTheEndOfTheListIsAnError) {
    // h7 has one quiet move; "h2h3n" would choose the third entry after it.
    EXPECT_EQ(position("position fen 4k3/8/8/8/8/8/7P/4K3 w - - 0 1 moves h2h4n"), "WARNING ! moves error\n");
    EXPECT_EQ(game_board().white_name_from_coord[15], PIECE_PAWN);
    // A letter after a non-promotion picks a later entry of the list, as written: the entry
    // after e1d1 is e1f1.
    EXPECT_EQ(position("position fen 4k3/8/8/8/8/8/8/4K3 w - - 0 1 moves e1d1r"), "");
    EXPECT_EQ(game_board().white_name_from_coord[5], PIECE_KING);
}

TEST_F(PositionCommand, MovesNeedFourCharactersAndOneBlankBetween) {
    position("position startpos moves");
    EXPECT_EQ(history().count, 0);
    position("position startpos moves e2e");
    EXPECT_EQ(history().count, 0);
    position("position startpos moves e2e4  e7e5");
    EXPECT_EQ(history().count, 2);  // the double blank shifts the second text to " e7e"
}

TEST_F(PositionCommand, MovesBeyondTheHistoryAreStillPlayed) {
    std::string line = "position startpos moves";
    for (int k = 0; k < 250; ++k) line += " g1f3 g8f6 f3g1 f6g8";
    line += " e2e4";
    EXPECT_EQ(position(line), "");
    EXPECT_EQ(history().count, 999);
    EXPECT_EQ(game_board().white_name_from_coord[28], PIECE_PAWN);
    EXPECT_EQ(history().keys[996], history().keys[0]);
}

struct FenCase {
    const char* name;
    const char* line;
    u8 colour, yes, x, y, castling_count;
    int pieces;
    const char* written;
};

class FenReading : public testing::TestWithParam<FenCase> {};

TEST_P(FenReading, SetsUpWhatTheTextSays) {
    const FenCase& c = GetParam();
    init_tables_once();
    std::string written;
    output_capture(&written);
    read_fen(&board, c.line);
    output_capture(nullptr);
    EXPECT_EQ(written, c.written);
    EXPECT_EQ(board.colour_move, c.colour);
    EXPECT_EQ(board.taking_passage_yes, c.yes);
    EXPECT_EQ(board.taking_passage_x, c.x);
    EXPECT_EQ(board.taking_passage_y, c.y);
    EXPECT_EQ(board.castling_K + board.castling_Q + board.castling_k + board.castling_q, c.castling_count);
    EXPECT_EQ(std::popcount(board.all_piece), c.pieces);
    EXPECT_EQ(board.all_piece, board.all_white_piece | board.all_black_piece);
}

INSTANTIATE_TEST_SUITE_P(
    Fen, FenReading,
    testing::Values(
        FenCase{"empty board", "position fen 8/8/8/8/8/8/8/8 w - - 0 1", 1, 0, 0, 0, 0, 0, ""},
        FenCase{"black to move", "position fen 4k3/8/8/8/8/8/8/4K3 b - - 0 1", 0, 0, 0, 0, 0, 2, ""},
        FenCase{"unknown side letter", "position fen 4k3/8/8/8/8/8/8/4K3 x - - 0 1", 0, 0, 0, 0, 0, 2, ""},
        FenCase{"en passant e3", "position fen 4k3/8/8/8/4P3/8/8/4K3 b - e3 0 1", 0, 1, 4, 2, 0, 3, ""},
        FenCase{"two blanks before castling", "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w  KQkq - 0 1",
                1, 1, 255, 255, 0, 32, ""},
        FenCase{"short row leaves the rank's rest empty", "position fen 4k3/8/8/8/8/8/PP/4K3 w - - 0 1", 1, 0, 0, 0, 0,
                4, ""},
        FenCase{"unknown placement character is one square", "position fen 4k3/8/8/8/8/8/8/x3K3 w - - 0 1", 1, 0, 0, 0,
                0, 2, ""},
        FenCase{"line ends after the placement", "position fen 4k3/8/8/8/8/8/8/4K3", 0, 0, 0, 0, 0, 2, ""},
        FenCase{"line ends after the side", "position fen 4k3/8/8/8/8/8/8/4K3 w", 1, 0, 0, 0, 0, 2, ""},
        FenCase{"line ends after castling", "position fen 4k3/8/8/8/8/8/8/R3K3 w Q", 1, 0, 0, 0, 1, 3, ""},
        FenCase{"en-passant file at the very end", "position fen 4k3/8/8/8/8/8/8/4K3 w - e", 1, 1, 4, 255, 0, 2, ""},
        FenCase{"line is only the keyword", "position fen ", 0, 0, 0, 0, 0, 0, ""},
        FenCase{"ninth square of a row is not placed", "position fen 4k3/8/8/8/8/8/8/RNBQKBNRR w - - 0 1", 1, 0, 0, 0,
                0, 9, "WARNING ! fen error\n"},
        FenCase{"ninth row is not placed", "position fen 4k3/8/8/8/8/8/8/4K3/RRRR w - - 0 1", 1, 0, 0, 0, 0, 2,
                "WARNING ! fen error\n"},
        FenCase{"pawns on their promotion rank are not placed", "position fen P3k3/8/8/8/8/8/8/p3K3 w - - 0 1", 1, 0, 0,
                0, 0, 2, "WARNING ! fen error\n"},
        FenCase{"pawns on their own back rank stay", "position fen p3k3/8/8/8/8/8/8/P3K3 w - - 0 1", 1, 0, 0, 0, 0, 4,
                ""}),
    [](const testing::TestParamInfo<FenCase>& info) { return "case_" + std::to_string(info.index); });

// A castling right needs its king at home and its rook in the corner; the text's other
// claims are dropped, and no castling move can then be generated without its rook.
struct CastlingCase {
    const char* fen;
    const char* rights;  // the rights kept, as in a FEN
};

class CastlingRights : public testing::TestWithParam<CastlingCase> {};

TEST_P(CastlingRights, AreKeptOnlyWithKingAndRookAtHome) {
    const CastlingCase& c = GetParam();
    EXPECT_EQ(set_position(c.fen), "");
    std::string kept;
    if (board.castling_K) kept += 'K';
    if (board.castling_Q) kept += 'Q';
    if (board.castling_k) kept += 'k';
    if (board.castling_q) kept += 'q';
    EXPECT_EQ(kept, c.rights);

    for (const u8 side : {WHITE, BLACK}) {
        board.colour_move = side;
        MoveList list;
        generate_moves_of_side_to_move(list, &board);
        for (int i = 0; i < list.move_count; ++i) {
            const int type = move_type(list.moves[i]);
            if (type != MOVE_CASTLE_QUEEN_SIDE && type != MOVE_CASTLE_KING_SIDE) continue;
            const int corner = (side == WHITE ? 0 : 56) + (type == MOVE_CASTLE_KING_SIDE ? 7 : 0);
            EXPECT_EQ((side == WHITE ? board.white_name_from_coord : board.black_name_from_coord)[corner], PIECE_ROOK)
                << square_text(move_from(list.moves[i])) << square_text(move_to(list.moves[i]));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fen, CastlingRights,
    testing::Values(CastlingCase{"4k3/8/8/8/8/8/8/4K3 w KQkq - 0 1", ""},
                    CastlingCase{"r3k2r/8/8/8/8/8/8/4K2R w KQkq - 0 1", "Kkq"},
                    CastlingCase{"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "KQkq"},
                    CastlingCase{"r3k2r/8/8/8/8/8/8/4K2R b KQkq - 0 1", "Kkq"},    // no a1 rook
                    CastlingCase{"r3k2r/8/8/8/8/8/8/R3K3 b KQkq - 0 1", "Qkq"},    // no h1 rook
                    CastlingCase{"4k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "KQk"},    // no a8 rook
                    CastlingCase{"r3k3/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "KQq"},    // no h8 rook
                    CastlingCase{"r3k2r/8/8/8/8/8/8/R4K1R w KQkq - 0 1", "kq"},    // king off e1
                    CastlingCase{"r2k3r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "KQ"},    // king off e8
                    CastlingCase{"r3k2r/8/8/8/8/8/8/r3K2R w KQkq - 0 1", "Kkq"},   // a black rook on a1
                    CastlingCase{"r3k2N/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "KQq"}),  // a knight on h8
    [](const testing::TestParamInfo<CastlingCase>& info) { return "case_" + std::to_string(info.index); });
