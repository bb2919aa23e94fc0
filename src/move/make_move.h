// SPDX-License-Identifier: GPL-3.0-or-later
// Plays a generated move on the board record in place, saving the en-passant and castling
// bytes in `undo` first. Does not test legality and never touches hash_key.
#pragma once

#include "board/board.h"
#include "move/undo.h"
#include "movegen/move_word.h"

// The move must have been generated for Us in the position on the board.
template <u8 Us>
void make_move(Board* bitboard, Move m, UndoRecord& undo);
