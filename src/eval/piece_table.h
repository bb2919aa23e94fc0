// SPDX-License-Identifier: GPL-3.0-or-later
// Piece mobility weights, king-attack bonuses and placement tables for queens, rooks,
// bishops and knights. Values in 1/32 centipawn.
#pragma once

#include "eval/square_table.h"

// Per square reached.
constexpr int QUEEN_MOBILITY = 54;
constexpr int ROOK_MOBILITY = 84;
constexpr int BISHOP_MOBILITY = 149;
constexpr int KNIGHT_MOBILITY = 14;

// Once per piece that reaches a square next to the enemy king.
constexpr int QUEEN_KING_ATTACK = 532;
constexpr int ROOK_KING_ATTACK = 665;
constexpr int BISHOP_KING_ATTACK = 418;
constexpr int KNIGHT_KING_ATTACK = 941;

// clang-format off
// The queen's first rank lies 201 below the pattern of the other ranks: it should come out.
inline constexpr eval_detail::ColourTables queen_table = eval_detail::per_colour(eval_detail::flip_ranks({
    -588, -392, -294, -196, -196, -294, -392, -588,
    -392, -196,  -98,    0,    0,  -98, -196, -392,
    -294,  -98,    0,   98,   98,    0,  -98, -294,
    -196,    0,   98,  196,  196,   98,    0, -196,
    -196,    0,   98,  196,  196,   98,    0, -196,
    -294,  -98,    0,   98,   98,    0,  -98, -294,
    -392, -196,  -98,    0,    0,  -98, -196, -392,
    -789, -593, -495, -397, -397, -495, -593, -789,
}));

inline constexpr eval_detail::ColourTables rook_table =
    eval_detail::per_colour(eval_detail::by_file({-208, -104, 0, 104, 104, 0, -104, -208}));

inline constexpr eval_detail::ColourTables bishop_table = eval_detail::per_colour(eval_detail::flip_ranks({
    -504, -588, -441, -294, -294, -441, -588, -504,
    -588,   84, -147,    0,    0, -147,   84, -588,
    -441, -147,  378,  147,  147,  378, -147, -441,
    -294,    0,  147,  672,  672,  147,    0, -294,
    -294,    0,  147,  672,  672,  147,    0, -294,
    -441, -147,  378,  147,  147,  378, -147, -441,
    -588,   84, -147,    0,    0, -147,   84, -588,
    -755, -839, -692, -545, -545, -692, -839, -755,
}));

inline constexpr eval_detail::ColourTables knight_table = eval_detail::per_colour(eval_detail::flip_ranks({
    -5618, -1724, -1030,  -683,  -683, -1030, -1724, -5618,
    -1366,  -672,    22,   369,   369,    22,  -672, -1366,
     -314,   380,  1074,  1421,  1421,  1074,   380,  -314,
     -325,   369,  1063,  1410,  1410,  1063,   369,  -325,
     -683,    11,   705,  1052,  1052,   705,    11,  -683,
    -1388,  -694,     0,   347,   347,     0,  -694, -1388,
    -2440, -1746, -1052,  -705,  -705, -1052, -1746, -2440,
    -3492, -2798, -2104, -1757, -1757, -2104, -2798, -3492,
}));
// clang-format on
