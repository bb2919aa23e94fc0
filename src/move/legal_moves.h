// SPDX-License-Identifier: GPL-3.0-or-later
// The legal moves of the side to move, in generation order: each pseudo-legal move made,
// kept if the mover's king is safe, and taken back. Leaves the board (key included) as it was.
#pragma once

#include "board/board.h"
#include "movegen/move_word.h"

int legal_moves(Board* bitboard, Move (&legal)[256]);
