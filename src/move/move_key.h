// SPDX-License-Identifier: GPL-3.0-or-later
// How a move changes the position's key. The searches remember the key on entry to a node,
// call this right after make move (once the move has proved legal), and write the
// remembered key back after unmake move; inside a search no key is computed from scratch.
#pragma once

#include "board/board.h"
#include "board/position_key.h"
#include "move/undo.h"
#include "movegen/move_word.h"

// Turns hash_key (still the key before the move) into the key after the move Us played;
// `undo` holds the en-passant and castling bytes from before it.
template <u8 Us>
void hash_key_after_move(const PositionKeys& keys, Board* bitboard, Move m, const UndoRecord& undo);

// The key after a pass (the null move): the side to move changes and an en-passant target
// disappears. `key` is the position's key with the board's en-passant fields still set.
u64 key_after_pass(const Board* bitboard, u64 key);
