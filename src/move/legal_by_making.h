// SPDX-License-Identifier: GPL-3.0-or-later
// The plain legality test: make the move, ask whether the mover's king is attacked, take it
// back. The legality test of movegen/legality.h falls back on it for castling, en passant
// and boards without a single king.
#pragma once

#include "move/make_move.h"
#include "move/unmake_move.h"
#include "movegen/king_check.h"

template <u8 Us>
bool legal_by_making(Board* bitboard, Move m, UndoRecord& undo) {
    make_move<Us>(bitboard, m, undo);
    const bool safe = !king_attacked<Us>(bitboard);
    unmake_move<Us>(bitboard, m, undo);
    return safe;
}
