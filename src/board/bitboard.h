// SPDX-License-Identifier: GPL-3.0-or-later
// Bitboards: one bit per square, bit s = square s (a1 = 0, h1 = 7, a8 = 56, h8 = 63).
#pragma once

#include <array>
#include <bit>

#include "ground/types.h"

using Bitboard = u64;

constexpr Bitboard FILE_A = 0x0101010101010101;
constexpr Bitboard FILE_H = FILE_A << 7;
constexpr Bitboard RANK_1 = 0xFF;

constexpr int lowest_square(Bitboard b) { return std::countr_zero(b); }

// Returns the lowest set square and clears it; every piece and target set is walked this way.
constexpr int pop_lowest(Bitboard& b) {
    const int s = std::countr_zero(b);
    b &= b - 1;
    return s;
}

constexpr int file_of(int square) { return square & 7; }
constexpr int rank_of(int square) { return square >> 3; }
constexpr bool on_board(int file, int rank) { return file >= 0 && file < 8 && rank >= 0 && rank < 8; }

// The one-square masks: square_bit[s] = 1 << s.
inline constexpr std::array<Bitboard, 64> square_bit = [] {
    std::array<Bitboard, 64> t{};
    for (int s = 0; s < 64; ++s) t[s] = Bitboard{1} << s;
    return t;
}();
