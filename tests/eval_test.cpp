// SPDX-License-Identifier: GPL-3.0-or-later
#include "eval/evaluate.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cctype>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "board_fixture.h"
#include "eval/pawn_eval.h"
#include "eval/pawn_table.h"
#include "movegen/attacks.h"

// Unit: the accumulator counts 1/32 centipawn; every expected value below is counted by hand
// from the tables, White's share added and Black's subtracted.

namespace {

// The board record as the search sees it: FEN placement plus the material sums it keeps.
void set_up(std::string_view fen) {
    read_fen(&board, "position fen " + std::string(fen));
    board.value_white_material = count_material_white(&board);
    board.value_black_material = count_material_black(&board);
}

int evaluate_fen(std::string_view fen) {
    set_up(fen);
    return evaluate(&board);
}

struct KingSquares {
    u8 white = 0;
    u8 black = 0;
};

// Where the king term finds the kings; a1 (0) for a missing one.
KingSquares king_squares() {
    KingSquares squares;
    int ignored = 0;
    eval_king_endgame(&board, ignored, squares.white, squares.black);
    return squares;
}

enum class Form { middle_game, endgame };

int pawn_units(std::string_view fen, Form form) {
    set_up(fen);
    const KingSquares kings = king_squares();
    int accumulator = 0;
    if (form == Form::middle_game)
        eval_pawns_middle_game(&board, accumulator, kings.white, kings.black);
    else
        eval_pawns_endgame(&board, accumulator);
    return accumulator;
}

int piece_units(std::string_view fen) {
    set_up(fen);
    const KingSquares kings = king_squares();
    int accumulator = 0;
    eval_pieces(&board, accumulator, kings.white, kings.black);
    return accumulator;
}

int king_middle_units(std::string_view fen) {
    set_up(fen);
    int accumulator = 0;
    u8 white_king = 0, black_king = 0;
    eval_king_middle_game(&board, accumulator, white_king, black_king);
    return accumulator;
}

// The same position with the colours exchanged: ranks in reverse order, piece letters and
// castling letters in the other case, the other side to move, the en-passant rank flipped.
std::string colour_mirrored(std::string_view fen) {
    std::istringstream fields{std::string(fen)};
    std::string placement, side, castling, passant, counters;
    fields >> placement >> side >> castling >> passant;
    std::getline(fields, counters);

    auto swap_case = [](std::string text) {
        for (char& c : text)
            c = std::isupper(static_cast<unsigned char>(c)) ? char(std::tolower(c)) : char(std::toupper(c));
        return text;
    };
    std::vector<std::string> ranks;
    std::istringstream rows{placement};
    for (std::string rank; std::getline(rows, rank, '/');) ranks.push_back(swap_case(rank));
    std::string flipped;
    for (auto rank = ranks.rbegin(); rank != ranks.rend(); ++rank) flipped += (flipped.empty() ? "" : "/") + *rank;

    if (passant != "-") passant[1] = passant[1] == '3' ? '6' : '3';
    return flipped + " " + (side == "w" ? "b" : "w") + " " + swap_case(castling) + " " + passant + counters;
}

class EvalTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        init_attack_tables();
        init_eval_caches();
    }
};

constexpr std::string_view START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr std::string_view AFTER_E4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";
constexpr std::string_view KING_AND_PAWN = "8/8/8/4k3/8/8/4P3/4K3 w - - 0 1";

// Middle game, both kings castled short; Black's e4 pawn under Black's king-side table.
//   kings:  1876 - 1876 = 0
//   pawns:  White d4 181 + 3 x 320 + passed 181 = 1322; f2, g2, h2 blocked, 0.
//           Black e4 181 (not 255) + 320 own file + 320 d-file (f-file blocked by f2) = 821,
//           not passed; f7, g7, h7 blocked, 0.                       1322 - 821 = 501
//   pieces: White Qd1 12 x 54 - 397 = 251, Ra1 9 x 84 - 208 = 548, Rf1 84 + 0 = 84 -> 883
//           Black Qd8 14 x 54 - 397 = 359, Ra8 548, Rf8 84                  -> 991
//   total:  501 + 883 - 991 = 393 units -> 12
constexpr std::string_view CASTLED_WITH_BLACK_E4 = "r2q1rk1/5ppp/8/8/3Pp3/8/5PPP/R2Q1RK1 w - - 0 1";

// ------------------------------------------------------------------ driver

// Only the knights move at the start, two squares each on both sides, and they cancel.
TEST_F(EvalTest, InitialPositionScoresZeroWithEveryTermCancelling) {
    EXPECT_EQ(evaluate_fen(START), 0);
    int kings = 0, pawns = 0, pieces = 0;
    u8 white_king = 0, black_king = 0;
    eval_king_middle_game(&board, kings, white_king, black_king);
    eval_pawns_middle_game(&board, pawns, white_king, black_king);
    eval_pieces(&board, pieces, white_king, black_king);
    EXPECT_EQ(kings, 0);
    EXPECT_EQ(pawns, 0);
    EXPECT_EQ(pieces, 0);
}

TEST_F(EvalTest, AfterE4WhiteGains975UnitsOfMobilityAndScores30) {
    // Queen e2 f3 g4 h5: 4 x 54 = 216; bishop e2 d3 c4 b5 a6: 5 x 149 = 745; knight e2: 14.
    // King and pawn terms are unchanged from the start: e2 and e4 both hold 181.
    EXPECT_EQ(piece_units(AFTER_E4), 975);
    EXPECT_EQ(evaluate_fen(AFTER_E4), 30);
}

TEST_F(EvalTest, KingAndPawnVersusKingIsMinus463UnitsAndTruncatesToMinus14) {
    set_up(KING_AND_PAWN);
    int kings = 0, pawns = 0, pieces = 0;
    u8 white_king = 0, black_king = 0;
    eval_king_endgame(&board, kings, white_king, black_king);
    eval_pawns_endgame(&board, pawns);
    eval_pieces(&board, pieces, white_king, black_king);
    EXPECT_EQ(kings, -802 - 802);     // e1 at the edge, Black's e5 in the centre
    EXPECT_EQ(pawns, 181 + 3 * 320);  // e2 has free files but no rank bonus yet
    EXPECT_EQ(pieces, 0);
    EXPECT_EQ(kings + pawns + pieces, -463);
    EXPECT_EQ(evaluate(&board), -14);  // not -15: toward zero, not down
    EXPECT_EQ(evaluate(&board) + material_balance(&board), 86);
}

TEST(EvalScale, AccumulatorIsTruncatedTowardZero) {
    const struct {
        int units;
        int centipawns;
    } cases[] = {{-31, 0}, {31, 0}, {-32, -1}, {32, 1}, {-33, -1}, {-463, -14}, {463, 14}, {975, 30}};
    for (const auto& c : cases) EXPECT_EQ(to_centipawns(c.units), c.centipawns) << c.units << " units";
}

TEST_F(EvalTest, MiddleGameFormNeedsBothSidesStrictlyAboveTheEndgameMaterial) {
    // King g1 against e8: middle game 1876 - 0 -> 58; endgame -1604 + 802 -> -25.
    // The form follows the material sums of the record, as the search keeps them.
    const struct {
        u16 white, black;
        int expected;
    } cases[] = {{1676, 1676, 58},  {1675, 1676, -25}, {1676, 1675, -25},
                 {1675, 1675, -25}, {4775, 4775, 58},  {0, 0, -25}};
    set_up("4k3/8/8/8/8/8/8/6K1 w - - 0 1");
    for (const auto& c : cases) {
        board.value_white_material = c.white;
        board.value_black_material = c.black;
        EXPECT_EQ(evaluate(&board), c.expected) << c.white << " against " << c.black;
    }
}

// ------------------------------------------------------------------ whole positions

struct PositionCase {
    const char* behaviour;
    std::string_view fen;
    int expected;
};

void PrintTo(const PositionCase& c, std::ostream* os) { *os << c.fen; }

class EvalPosition : public EvalTest, public testing::WithParamInterface<PositionCase> {};

TEST_P(EvalPosition, ScoresTheHandCountedValue) { EXPECT_EQ(evaluate_fen(GetParam().fen), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Eval, EvalPosition,
    testing::Values(
        // Kings -802 + 1604; knight 8 x 14 + 1074 + 941 (h7 is next to g8) = 2127 -> 2929.
        PositionCase{"KnightOnF6ThreateningTheKingOnG8", "6k1/8/5N2/8/8/8/8/4K3 w - - 0 1", 91},
        PositionCase{"CastledMiddleGameWithBlackPawnOnE4", CASTLED_WITH_BLACK_E4, 12},
        // Endgame. Kings: e3 401, Black f7 -401 -> 802.
        // Pawns: a4 640 + 181, c4 960 + 181, c5 960 + 255, doubled c-file -158 -> 3019;
        //        Black f6 and g7 passed on ranks worth 0: 960 + 960 -> 3019 - 1920 = 1099.
        // Pieces: Bd3 8 x 149 + 147 + 418 (reaches g6 beside f7) = 1757;
        //         Black Rh8 14 x 84 - 208 = 968 -> 789.   Total 2690 -> 84.
        PositionCase{"EndgameWithPassedAndDoubledPawns", "7r/5kp1/5p2/2P5/P1P5/3BK3/8/8 w - - 0 1", 84},
        // Start position without White's king, a2 on a3. White's king square counts as a1, so its
        // pawns use the queen-side table (a3 is 0 there, -543 in the centre table): pawns 0.
        // Pieces: Ra1 a2 84, Nb1 c3 only 14, Qd1 e1 54, Ng1 28 against Black's 56 -> 124 -> 3.
        PositionCase{"MiddleGameWithoutWhiteKing", "rnbqkbnr/pppppppp/8/8/8/P7/1PPPPPPP/RNBQ1BNR b kq - 0 1", 3},
        // Endgame without White's king: Black's Nc3 reaches a2 and b1, next to a1.
        // King e8 +802; knight 8 x 14 + 1074 + 941 = 2127 subtracted -> -1325 -> -41.
        PositionCase{"EndgameWithoutWhiteKingTestsBlackAttacksAgainstA1", "4k3/8/8/8/8/2n5/8/8 w - - 0 1", -41}),
    [](const testing::TestParamInfo<PositionCase>& info) { return std::string(info.param.behaviour); });

// ------------------------------------------------------------------ colour symmetry

TEST_F(EvalTest, ColourMirroredPositionScoresTheNegatedValueWhateverSideIsToMove) {
    const std::string_view positions[] = {
        START,
        AFTER_E4,
        KING_AND_PAWN,
        "6k1/8/5N2/8/8/8/8/4K3 w - - 0 1",
        "7r/5kp1/5p2/2P5/P1P5/3BK3/8/8 w - - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
        "2kr3r/ppp2ppp/8/8/3P4/8/PP3PPP/1K1R3R b - - 0 1",
    };
    for (const std::string_view fen : positions) {
        const std::string mirror = colour_mirrored(fen);
        EXPECT_EQ(evaluate_fen(mirror), -evaluate_fen(fen)) << fen << " against " << mirror;
    }
}

TEST_F(EvalTest, BlackKingSidePawnOnE4BreaksTheMirrorSymmetryBy74Units) {
    // In the mirror White's e5 pawn gets White's king-side 255 where Black's e4 got 181:
    // -(393 - 74) = -319 units -> -9, not -12.
    EXPECT_EQ(evaluate_fen(CASTLED_WITH_BLACK_E4), 12);
    EXPECT_EQ(evaluate_fen(colour_mirrored(CASTLED_WITH_BLACK_E4)), -9);
}

// ------------------------------------------------------------------ king term

struct TermCase {
    const char* behaviour;
    std::string_view fen;
    int expected;
};

void PrintTo(const TermCase& c, std::ostream* os) { *os << c.fen; }

class EvalKingMiddleGame : public EvalTest, public testing::WithParamInterface<TermCase> {};

TEST_P(EvalKingMiddleGame, AddsTheFileValueLessAnyTrappedRookPenalty) {
    EXPECT_EQ(king_middle_units(GetParam().fen), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Eval, EvalKingMiddleGame,
    testing::Values(TermCase{"KingOnG1TrapsTheRookOnH1", "4k3/8/8/8/8/8/8/6KR w - - 0 1", 1876 - 960},
                    TermCase{"KingOnG1BesideTheRookOnF1IsNotPenalised", "4k3/8/8/8/8/8/8/5RK1 w - - 0 1", 1876},
                    TermCase{"KingOnF1TrapsTheRookOnG1", "4k3/8/8/8/8/8/8/5KR1 w - - 0 1", 938 - 960},
                    TermCase{"KingOnG2DoesNotTrapTheRookOnH1", "4k3/8/8/8/8/8/6K1/7R w - - 0 1", 1876},
                    TermCase{"EnemyRookOnH1DoesNotCount", "4k3/8/8/8/8/8/8/6Kr w - - 0 1", 1876},
                    TermCase{"KingOnH1DoesNotTrapTheRookOnG1", "4k3/8/8/8/8/8/8/6RK w - - 0 1", 1407},
                    TermCase{"KingOnB1TrapsTheRookOnA1", "4k3/8/8/8/8/8/8/RK6 w - - 0 1", 1876 - 640},
                    TermCase{"KingOnA1DoesNotTrapTheRookOnB1", "4k3/8/8/8/8/8/8/KR6 w - - 0 1", 1407},
                    TermCase{"KingOnC1TrapsTheRookOnA1", "4k3/8/8/8/8/8/8/R1K5 w - - 0 1", 938 - 640},
                    TermCase{"KingOnD1TrapsTheRookOnB1", "4k3/8/8/8/8/8/8/1R1K4 w - - 0 1", 0 - 640},
                    TermCase{"KingOnE1TrapsNothing", "4k3/8/8/8/8/8/8/R3K2R w - - 0 1", 0},
                    TermCase{"BlackKingOnG8TrapsTheRookOnH8", "6kr/8/8/8/8/8/8/4K3 w - - 0 1", -(1876 - 960)},
                    TermCase{"BlackKingOnC8TrapsTheRookOnA8", "r1k5/8/8/8/8/8/8/4K3 w - - 0 1", -(938 - 640)}),
    [](const testing::TestParamInfo<TermCase>& info) { return std::string(info.param.behaviour); });

TEST_F(EvalTest, KingTermRecordsTheKingSquaresAndSkipsAMissingKing) {
    set_up("8/8/8/8/8/8/8/6K1 w - - 0 1");
    int middle = 0, end = 0;
    u8 white_king = 0, black_king = 0;
    eval_king_middle_game(&board, middle, white_king, black_king);
    EXPECT_EQ(white_king, 6);  // g1
    EXPECT_EQ(black_king, 0);  // no Black king: stays a1
    EXPECT_EQ(middle, 1876);
    eval_king_endgame(&board, end, white_king, black_king);
    EXPECT_EQ(end, -1604);
}

// ------------------------------------------------------------------ pawn term

struct PawnCase {
    const char* behaviour;
    std::string_view fen;
    Form form;
    int expected;
};

void PrintTo(const PawnCase& c, std::ostream* os) { *os << c.fen; }

class EvalPawns : public EvalTest, public testing::WithParamInterface<PawnCase> {};

TEST_P(EvalPawns, ScoresTheHandCountedPawnTerm) {
    EXPECT_EQ(pawn_units(GetParam().fen, GetParam().form), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Eval, EvalPawns,
    testing::Values(
        PawnCase{"PassedE7EarnsThreeFreeFilesAndTheRank7BonusInTheEndgame", "k7/4P3/8/8/8/8/8/4K3 w - - 0 1",
                 Form::endgame, 3 * 320 + 3200 + 255},
        PawnCase{"PassedE7WithCentralKing", "k7/4P3/8/8/8/8/8/4K3 w - - 0 1", Form::middle_game, 3 * 320 + 3200 + 181},
        PawnCase{"PassedE7WithKingSideKing", "k7/4P3/8/8/8/8/8/6K1 w - - 0 1", Form::middle_game, 3 * 320 + 3200 + 181},
        PawnCase{"PassedE7WithQueenSideKing", "k7/4P3/8/8/8/8/8/1K6 w - - 0 1", Form::middle_game,
                 3 * 320 + 3200 + 181},
        PawnCase{"PassedAPawnEarnsOnlyTwoFreeFiles", "k7/8/8/P7/8/8/8/4K3 w - - 0 1", Form::endgame, 2 * 320 + 255},
        PawnCase{"PassedHPawnEarnsOnlyTwoFreeFiles", "k7/8/8/8/7P/8/8/4K3 w - - 0 1", Form::endgame, 2 * 320 + 181},
        // White e4: 181 + 960 + 181; Black d4: 255 + 960 + 255 (its rank 5 is White's 4).
        PawnCase{"PawnsSideBySideDoNotBlockEachOther", "k7/8/8/8/3pP3/8/8/4K3 w - - 0 1", Form::endgame, 1322 - 1470},
        // e4 and e5 block each other and score 181 each, whatever their neighbours; Black's d7
        // has its own and the c-file free but the e-file blocked by e4: 181 + 640.
        PawnCase{"BlockedPawnIgnoresItsNeighbourFiles", "k7/3p4/8/4p3/4P3/8/8/4K3 w - - 0 1", Form::endgame,
                 181 - 181 - 821},
        PawnCase{"TwoPawnsOnAFileCostTheDoubledPenaltyOnce", "k7/8/8/8/8/2P5/2P5/4K3 w - - 0 1", Form::endgame,
                 960 + 960 - 158},
        PawnCase{"ThreePawnsOnAFileCostTheSameAsTwo", "k7/8/8/8/2P5/2P5/2P5/4K3 w - - 0 1", Form::endgame,
                 960 + 960 + 960 + 181 - 158},
        // White c2 c3 as above (1762); Black f7 f6 f5 960 + 960 + 1141 - 158 = 2903.
        PawnCase{"DoubledPenaltiesOfBothSidesCancel", "k7/5p2/5p2/5p2/8/2P5/2P5/4K3 w - - 0 1", Form::endgame,
                 1762 - 2903},
        PawnCase{"KingOnG2UsesTheCentreTable", "k7/8/8/8/8/P7/6K1/8 w - - 0 1", Form::middle_game, -543 + 640},
        // a3 is worth -543 in the centre table and 0 in both wing tables.
        PawnCase{"KingOnG1UsesTheKingSideTable", "k7/8/8/8/8/P7/8/6K1 w - - 0 1", Form::middle_game, 0 + 640},
        PawnCase{"KingOnF1UsesTheKingSideTable", "k7/8/8/8/8/P7/8/5K2 w - - 0 1", Form::middle_game, 0 + 640},
        PawnCase{"KingOnC1UsesTheQueenSideTable", "k7/8/8/8/8/P7/8/2K5 w - - 0 1", Form::middle_game, 0 + 640},
        PawnCase{"KingOnD1UsesTheCentreTable", "k7/8/8/8/8/P7/8/3K4 w - - 0 1", Form::middle_game, -543 + 640},
        PawnCase{"BlackKingOnF8UsesTheKingSideTable", "5k2/8/p7/8/8/8/8/4K3 w - - 0 1", Form::middle_game, -(0 + 640)},
        PawnCase{"BlackKingOnC8UsesTheQueenSideTable", "2k5/8/p7/8/8/8/8/4K3 w - - 0 1", Form::middle_game, -(0 + 640)},
        PawnCase{"BlackKingOnD8UsesTheCentreTable", "3k4/8/p7/8/8/8/8/4K3 w - - 0 1", Form::middle_game, -(-543 + 640)},
        PawnCase{"MissingWhiteKingCountsAsA1AndUsesTheQueenSideTable", "k7/8/8/8/8/P7/8/8 w - - 0 1", Form::middle_game,
                 0 + 640},
        PawnCase{"WhiteKingSideTableRewardsE5", "k7/8/8/4P3/8/8/8/6K1 w - - 0 1", Form::middle_game, 255 + 960 + 255},
        PawnCase{"WhiteQueenSideTableGivesE5Only181", "k7/8/8/4P3/8/8/8/1K6 w - - 0 1", Form::middle_game,
                 181 + 960 + 255},
        PawnCase{"BlackKingOnG8GivesE4Only181", "6k1/8/8/8/4p3/8/8/4K3 w - - 0 1", Form::middle_game,
                 -(181 + 960 + 255)},
        PawnCase{"BlackKingOnE8GivesE4TheCentre255", "4k3/8/8/8/4p3/8/8/4K3 w - - 0 1", Form::middle_game,
                 -(255 + 960 + 255)},
        PawnCase{"BlackKingOnB8GivesE4Only181", "1k6/8/8/8/4p3/8/8/4K3 w - - 0 1", Form::middle_game,
                 -(181 + 960 + 255)}),
    [](const testing::TestParamInfo<PawnCase>& info) { return std::string(info.param.behaviour); });

// ------------------------------------------------------------------ piece term

class EvalPieces : public EvalTest, public testing::WithParamInterface<TermCase> {};

TEST_P(EvalPieces, ScoresTheHandCountedPieceTerm) { EXPECT_EQ(piece_units(GetParam().fen), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Eval, EvalPieces,
    testing::Values(
        // Ra1 reaches b1-d1 and a2-a5: the a5 pawn counts, a6 and a7 behind it do not.
        TermCase{"RookReachesTheEnemyPieceButNotBeyond", "4k3/p7/8/p7/8/8/8/R3K3 w - - 0 1", 7 * 84 - 208},
        // All eight squares; h7 is beside g8, g8 itself is not part of the zone.
        TermCase{"KnightOnF6NextToTheKingEarnsTheBonus", "6k1/8/5N2/8/8/8/8/4K3 w - - 0 1", 8 * 14 + 1074 + 941},
        TermCase{"KnightReachingTwoKingSquaresEarnsTheBonusOnce", "6k1/8/4N3/8/8/8/8/4K3 w - - 0 1",
                 8 * 14 + 1421 + 941},
        // Nc3 reaches a2 and b1, both beside a1, where the missing Black king is taken to stand.
        TermCase{"WithoutBlackKingTheZoneIsAroundA1", "8/8/8/8/8/2N5/8/4K3 w - - 0 1", 8 * 14 + 0 + 941},
        // Qd8 reaches d7-d1 (d1, d2 beside e1), a8-c8 and both diagonals: 17 squares; table -397.
        TermCase{"BlackQueenOnTheKingsNeighbourFileEarnsTheBonus", "3qk3/8/8/8/8/8/8/4K3 w - - 0 1",
                 -(17 * 54 - 397 + 532)}),
    [](const testing::TestParamInfo<TermCase>& info) { return std::string(info.param.behaviour); });

}  // namespace

namespace {

// Squares of s's file strictly ahead of s, towards rank 8 (step +8) or rank 1 (step -8).
constexpr std::array<Bitboard, 64> front_spans(int step) {
    std::array<Bitboard, 64> spans{};
    for (int s = 0; s < 64; ++s)
        for (int ahead = s + step; ahead >= 0 && ahead < 64; ahead += step) spans[s] |= Bitboard{1} << ahead;
    return spans;
}

// The pawn terms counted the plain way: every pawn and its neighbour files looked at in turn.
template <u8 C>
int fresh_pawn_term(const Board& b, const eval_detail::SquareTable& placement) {
    static constexpr std::array<Bitboard, 64> front_span = front_spans(C == WHITE ? 8 : -8);
    const Bitboard own = pieces_of<C>(b)[PIECE_PAWN];
    const Bitboard enemy = pieces_of<C ^ 1>(b)[PIECE_PAWN];
    int term = 0;
    for (Bitboard pawns = own; pawns;) {
        const int s = pop_lowest(pawns);
        const int file = file_of(s);
        term += placement[s];
        if (front_span[s] & enemy) continue;
        term += FREE_FILE_BONUS;
        int free_files = file == 0 || file == 7;
        if (file != 7 && !(front_span[s + 1] & enemy)) {
            term += FREE_FILE_BONUS;
            ++free_files;
        }
        if (file != 0 && !(front_span[s - 1] & enemy)) {
            term += FREE_FILE_BONUS;
            ++free_files;
        }
        if (free_files == 2) term += passed_pawn_table[C][s];
    }
    for (int file = 0; file < 8; ++file)
        if (std::popcount(own & (0x0101010101010101ull << file)) > 1) term -= DOUBLED_PAWN_PENALTY;
    return term;
}

template <u8 C>
const eval_detail::SquareTable& fresh_middle_table(int king) {
    const int file = king & 7, rank = king >> 3;
    if (rank == (C == WHITE ? 0 : 7) && file >= 5) return pawn_king_side_table[C];
    if (rank == (C == WHITE ? 0 : 7) && file <= 2) return pawn_queen_side_table[C];
    return pawn_centre_table[C];
}

}  // namespace

// The cache keyed by the pawns gives what a fresh count gives, whatever the structure, the
// kings' squares and the slots the structures share.
TEST_F(EvalTest, PawnTermsFromTheCacheEqualAFreshCount) {
    clear_pawn_cache();
    std::mt19937_64 random(77);
    // Pools of pawn sets, paired at random: structures that share one side's pawns meet
    // often, in the same slot too. Some are dense, and some use the first and last ranks, as
    // a hand-made position may.
    const Bitboard inner = 0x00FFFFFFFFFFFF00ull;
    std::vector<Bitboard> pool(600);
    for (Bitboard& pawns : pool) {
        const Bitboard squares = random() % 3 ? inner : ~Bitboard{0};
        pawns = (random() % 4 ? random() & random() : random()) & squares;
    }
    for (int round = 0; round < 60000; ++round) {
        Board& b = board;
        b = Board{};
        const Bitboard white = pool[random() % pool.size()];
        const Bitboard black = pool[random() % pool.size()] & ~white;
        b.white_piece[PIECE_PAWN] = white;
        b.black_piece[PIECE_PAWN] = black;
        const u8 white_king = u8(random() % 64), black_king = u8(random() % 64);
        int middle = 0, end = 0;
        eval_pawns_middle_game(&b, middle, white_king, black_king);
        eval_pawns_endgame(&b, end);
        ASSERT_EQ(middle, fresh_pawn_term<WHITE>(b, fresh_middle_table<WHITE>(white_king)) -
                              fresh_pawn_term<BLACK>(b, fresh_middle_table<BLACK>(black_king)))
            << round;
        ASSERT_EQ(end,
                  fresh_pawn_term<WHITE>(b, pawn_end_table[WHITE]) - fresh_pawn_term<BLACK>(b, pawn_end_table[BLACK]))
            << round;
    }
}
