// SPDX-License-Identifier: GPL-3.0-or-later
// Why the evaluation says what it says: each part of the form the position uses, for White
// and for Black, and the material the search adds, so that the whole is the static score a
// search would use at the position. Computed by the search's own term code (eval_terms.h),
// beside the search and never inside it.
#pragma once

#include <span>

#include "board/board.h"
#include "eval/eval_terms.h"

struct EvalBreakdown {
    bool middle_game = false;  // the form: both sides hold more than ENDGAME_MATERIAL
    TermTally terms;           // each colour's parts in 1/32 centipawn, positive when good for it
    int units = 0;             // the accumulator: White's parts less Black's
    int centipawns = 0;        // evaluate(): the units truncated towards zero
    int material[2] = {};      // [BLACK], [WHITE]: the piece values the record keeps
    int static_score = 0;      // centipawns plus White's material less Black's: White's view
    u8 side_to_move = WHITE;

    // The static score as the side to move sees it.
    int score_for_side_to_move() const { return side_to_move == WHITE ? static_score : -static_score; }
};

// Reads the record only; its material sums must be current, as the search keeps them.
// Needs init_attack_tables() to have run.
EvalBreakdown explain_evaluation(const Board* bitboard);

// A part as a reader sees it: the group it belongs to and its name, both in plain words.
struct TermName {
    EvalTerm term;
    const char* group;
    const char* part;
};

// The parts a form adds up, grouped (king, pawns, queens, rooks, bishops, knights), in order.
std::span<const TermName> terms_of_form(bool middle_game);

// "centre", "king side", "queen side" or "endgame".
const char* pawn_table_name(PawnPlacement table);
