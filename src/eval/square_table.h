// SPDX-License-Identifier: GPL-3.0-or-later
// Evaluation tables: one signed 16-bit value per square (a1 = 0), one table per colour,
// indexed [BLACK] / [WHITE]. White added, Black subtracted, all in 1/32 centipawn.
// Tables are written as a person reads a board, rank 8 on top; the helpers here turn that
// layout into square order and derive Black's table from White's, so no table is flipped by hand.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "board/board.h"

namespace eval_detail {

using SquareTable = std::array<std::int16_t, 64>;
using ColourTables = std::array<SquareTable, 2>;
using Row = std::array<std::int16_t, 8>;

static_assert(BLACK == 0 && WHITE == 1, "per-colour tables are laid out [BLACK], [WHITE]");

// Rank r becomes rank 7 - r (square s becomes s XOR 56). A table printed rank 8 first turns
// into square order this way, and White's table into Black's view of it.
constexpr SquareTable flip_ranks(const SquareTable& table) {
    SquareTable flipped{};
    for (int s = 0; s < 64; ++s) flipped[s] = table[s ^ 56];
    return flipped;
}

// A table that depends on the file only, given a..h.
constexpr SquareTable by_file(const Row& files) {
    SquareTable table{};
    for (int s = 0; s < 64; ++s) table[s] = files[file_of(s)];
    return table;
}

// A table that depends on the rank only, given rank 8 first like the printed grids.
constexpr SquareTable by_rank(const Row& ranks_from_8) {
    SquareTable table{};
    for (int s = 0; s < 64; ++s) table[s] = ranks_from_8[7 - rank_of(s)];
    return table;
}

constexpr ColourTables per_colour(const SquareTable& white) { return {flip_ranks(white), white}; }

// "d4" -> 27, so the squares a rule names read as the chess they describe.
consteval int square_named(std::string_view name) { return 8 * (name[1] - '1') + (name[0] - 'a'); }

// Squares of colour C's first rank by file letters: back_rank<BLACK>("fgh") is f8, g8, h8.
template <u8 C>
consteval Bitboard back_rank(std::string_view files) {
    Bitboard squares = 0;
    for (const char file : files) {
        const int s = file - 'a';
        squares |= Bitboard{1} << (C == WHITE ? s : s ^ 56);
    }
    return squares;
}

}  // namespace eval_detail
