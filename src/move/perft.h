// Leaf counts of the legal move tree, with the engine's own generators, make/unmake and
// king-attacked legality test: the standard proof that all three agree with the rules.
#pragma once

#include <cstdint>
#include <functional>

#include "movegen/move_list.h"

std::uint64_t perft(int depth);

// Calls visit(move, count) for every legal move of the position on the board, in
// generation order, and returns the total.
std::uint64_t perft_divide(int depth, const std::function<void(Move, std::uint64_t)>& visit);
