// SPDX-License-Identifier: GPL-3.0-or-later
// Pseudo-legal moves that keep material: moves to empty squares, pawn pushes short of the
// last rank, and castling (the only move whose legality is settled here). Appends from
// index move_count, so it must run after the capture generator of the same side.
#pragma once

#include <array>

#include "board/board.h"
#include "movegen/move_list.h"

// Ordering scores of one colour's quiet moves by [piece code][to-square]: the search's
// history counters, passed in by whoever generates.
using QuietScores = std::array<std::array<i32, 64>, 7>;
inline constexpr QuietScores no_quiet_scores{};

template <u8 Us>
void generate_quiet(MoveList& list, const Board* bitboard, const QuietScores& scores);

// The castling moves of the king on king_square, as generate_quiet appends them.
template <u8 Us>
void add_castling(MoveList& list, const Board* bitboard, int king_square);
