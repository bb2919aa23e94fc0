// SPDX-License-Identifier: GPL-3.0-or-later
// The evaluation's named parts, and the tallies its term functions take. The term functions
// are written once, as templates on the tally: the search's evaluation passes NoTally, whose
// calls the compiler removes, and the breakdown passes a TermTally, which keeps each part.
// Both run the same code, so the parts add up to the search's accumulator exactly.
#pragma once

#include "board/board.h"

enum EvalTerm : u8 {
    // The king: its square's value, less a rook its own king shut in (middle game only).
    KING_PLACEMENT,
    TRAPPED_ROOK,
    // The pawns: their squares' values, free files ahead, passed pawns, doubled files.
    PAWN_PLACEMENT,
    FREE_FILES,
    PASSED_PAWNS,
    DOUBLED_PAWNS,
    // Then three parts for each kind of piece, queens first (piece_term below).
    PIECE_TERMS,
    EVAL_TERM_COUNT = PIECE_TERMS + 4 * 3
};

enum PiecePart : u8 { PIECE_PLACEMENT, PIECE_REACH, PIECE_KING_PRESSURE };

// The term of a part of queens (PIECE_QUEEN), rooks, bishops or knights.
constexpr EvalTerm piece_term(u8 piece, PiecePart part) {
    return EvalTerm(PIECE_TERMS + 3 * (PIECE_QUEEN - piece) + part);
}

// Which placement table a colour's pawns use: in the middle game the own king's wing on its
// first rank chooses it; the endgame has one.
enum PawnPlacement : u8 { CENTRE_PAWNS, KING_SIDE_PAWNS, QUEEN_SIDE_PAWNS, ENDGAME_PAWNS, PAWN_PLACEMENTS };

// The search's tally: it keeps nothing.
struct NoTally {
    constexpr void add(u8, EvalTerm, int) const {}
    constexpr void pawn_table(u8, PawnPlacement) const {}
};

// The breakdown's tally: each colour's units (1/32 centipawn) by part, positive when good for
// that colour, and the pawn placement table each colour's pawns used.
struct TermTally {
    i32 units[2][EVAL_TERM_COUNT] = {};
    PawnPlacement pawns[2] = {ENDGAME_PAWNS, ENDGAME_PAWNS};

    void add(u8 colour, EvalTerm term, int amount) { units[colour][term] += amount; }
    void pawn_table(u8 colour, PawnPlacement table) { pawns[colour] = table; }
};
