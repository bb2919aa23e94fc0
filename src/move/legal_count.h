// SPDX-License-Identifier: GPL-3.0-or-later
// How many legal moves a side has, counted without listing them: the number of the moves
// generate_all_moves lists that the legality test accepts. Perft's last ply needs nothing
// more.
#pragma once

#include "board/board.h"

// Leaves the board as it was (castling and en passant are decided by making them).
template <u8 Us>
int count_legal_moves(Board* bitboard);
