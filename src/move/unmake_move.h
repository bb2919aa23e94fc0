// SPDX-License-Identifier: GPL-3.0-or-later
// Takes back the move that make move played, restoring every field except hash_key, which
// the caller restores from its own copy.
#pragma once

#include "board/board.h"
#include "move/undo.h"
#include "movegen/move_word.h"

// `undo` is what make move saved for this move; any moves made after it are taken back.
template <u8 Us>
void unmake_move(Board* bitboard, Move m, const UndoRecord& undo);
