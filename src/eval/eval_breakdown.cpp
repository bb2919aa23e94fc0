// SPDX-License-Identifier: GPL-3.0-or-later
#include "eval/eval_breakdown.h"

#include <array>
#include <iterator>

#include "eval/evaluate.h"

namespace {

// Collects the evaluation's parts, totals and material for one position into a single record, and
// supplies the labels for those parts. explain_evaluation takes its figures from the evaluation's
// own functions, and terms_of_form picks the labels that fit the form reported in middle_game.
// This table is the one source of part names, since the endgame list is derived from it.
constexpr TermName middle_game_terms[] = {
    {KING_PLACEMENT, "king", "placement"},
    {TRAPPED_ROOK, "king", "trapped rook"},
    {PAWN_PLACEMENT, "pawns", "placement"},
    {FREE_FILES, "pawns", "free files"},
    {PASSED_PAWNS, "pawns", "passed pawns"},
    {DOUBLED_PAWNS, "pawns", "doubled pawns"},
    {piece_term(PIECE_QUEEN, PIECE_PLACEMENT), "queens", "placement"},
    {piece_term(PIECE_QUEEN, PIECE_REACH), "queens", "reach"},
    {piece_term(PIECE_QUEEN, PIECE_KING_PRESSURE), "queens", "king pressure"},
    {piece_term(PIECE_ROOK, PIECE_PLACEMENT), "rooks", "placement"},
    {piece_term(PIECE_ROOK, PIECE_REACH), "rooks", "reach"},
    {piece_term(PIECE_ROOK, PIECE_KING_PRESSURE), "rooks", "king pressure"},
    {piece_term(PIECE_BISHOP, PIECE_PLACEMENT), "bishops", "placement"},
    {piece_term(PIECE_BISHOP, PIECE_REACH), "bishops", "reach"},
    {piece_term(PIECE_BISHOP, PIECE_KING_PRESSURE), "bishops", "king pressure"},
    {piece_term(PIECE_KNIGHT, PIECE_PLACEMENT), "knights", "placement"},
    {piece_term(PIECE_KNIGHT, PIECE_REACH), "knights", "reach"},
    {piece_term(PIECE_KNIGHT, PIECE_KING_PRESSURE), "knights", "king pressure"},
};
// Checks the number of entries only: a term listed twice in place of another would still pass.
static_assert(std::size(middle_game_terms) == EVAL_TERM_COUNT, "every part has its name");

}  // namespace

EvalBreakdown explain_evaluation(const Board* bitboard) {
    EvalBreakdown breakdown;
    breakdown.middle_game = middle_game_form(bitboard);
    // One call yields both the parts and their sum, so the two come from the same pass; the next
    // line needs the sum.
    breakdown.units = evaluate_units(bitboard, breakdown.terms);
    breakdown.centipawns = to_centipawns(breakdown.units);
    breakdown.material[WHITE] = bitboard->value_white_material;
    breakdown.material[BLACK] = bitboard->value_black_material;
    // With 12 centipawns and White a pawn ahead this gives 112.
    breakdown.static_score = breakdown.centipawns + material_balance(bitboard);
    breakdown.side_to_move = bitboard->colour_move;
    return breakdown;
}

std::span<const TermName> terms_of_form(bool middle_game) {
    // The endgame's king term has no trapped-rook test.
    if (middle_game) return middle_game_terms;
    // Static, so the returned span stays valid after the call. The order of the full table is
    // kept, and since the list is built at compile time, a second term passing the filter beyond
    // its size would not compile.
    static constexpr auto endgame_terms = [] {
        std::array<TermName, EVAL_TERM_COUNT - 1> terms{};
        int n = 0;
        for (const TermName& name : middle_game_terms)
            if (name.term != TRAPPED_ROOK) terms[n++] = name;
        return terms;
    }();
    return endgame_terms;
}

// The names stand in the order of the enum's values, and the index is not checked. The array is
// local, but the string literals it points to last for the whole run.
const char* pawn_table_name(PawnPlacement table) {
    constexpr const char* names[PAWN_PLACEMENTS] = {"centre", "king side", "queen side", "endgame"};
    return names[table];
}
