// SPDX-License-Identifier: GPL-3.0-or-later
// Pseudo-legal captures, en-passant captures and all promotions (pushes included), with
// their ordering scores. Writes from index 0 and sets both counts of the list. Targets are
// taken only from the opponent's occupancy field, so a caller may hide piece classes there.
#pragma once

#include "board/board.h"
#include "movegen/move_list.h"

template <u8 Us>
void generate_captures(MoveList& list, const Board* bitboard);
