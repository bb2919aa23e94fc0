// SPDX-License-Identifier: GPL-3.0-or-later
// Leaf counts of the legal move tree, with the engine's own generators, make/unmake and
// king-attacked legality test: the standard proof that all three agree with the rules.
#pragma once

#include <cstdint>
#include <functional>

#include "board/board.h"
#include "movegen/move_word.h"

std::uint64_t perft(Board* bitboard, int depth);

// Calls visit(move, count) for every legal move of the position on the board, in
// generation order, and returns the total.
std::uint64_t perft_divide(Board* bitboard, int depth, const std::function<void(Move, std::uint64_t)>& visit);
