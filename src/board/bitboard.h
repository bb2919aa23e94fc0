// Bitboards: one bit per square, bit s = square s (a1 = 0, h1 = 7, a8 = 56, h8 = 63).
#pragma once

#include <bit>
#include <cstdint>

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;
using u64 = std::uint64_t;
using Bitboard = std::uint64_t;

constexpr int lowest_square(Bitboard b) { return std::countr_zero(b); }

// Returns the lowest set square and clears it; every piece and target set is walked this way.
constexpr int pop_lowest(Bitboard& b) {
    const int s = std::countr_zero(b);
    b &= b - 1;
    return s;
}

constexpr int file_of(int square) { return square & 7; }
constexpr int rank_of(int square) { return square >> 3; }
