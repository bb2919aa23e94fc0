// SPDX-License-Identifier: GPL-3.0-or-later
// Pawn placement tables (chosen by form and, in the middle game, by the own king's wing),
// passed-pawn bonuses by rank, and free-file and doubled-pawn weights. Values in 1/32
// centipawn.
#pragma once

#include "eval/square_table.h"

// Per file ahead of a pawn (its own and each neighbour) that holds no enemy pawn.
constexpr int FREE_FILE_BONUS = 320;
// Per file holding two or more pawns of one colour; three cost the same as two.
constexpr int DOUBLED_PAWN_PENALTY = 158;

// clang-format off
// Middle game, own king not on a wing square of its first rank: wing pawns should stay home.
inline constexpr eval_detail::ColourTables pawn_centre_table = eval_detail::per_colour(eval_detail::flip_ranks({
    -543, -181,    0,  181,  181,    0, -181, -543,
    -543, -181,    0,  181,  181,    0, -181, -543,
    -543, -181,    0,  181,  181,    0, -181, -543,
    -543, -181,    0,  255,  255,    0, -181, -543,
    -543, -181,    0,  181,  181,    0, -181, -543,
    -543, -181,    0,  181,  181,    0, -181, -543,
       0,    0,    0,  181,  181,    0,    0,    0,
       0,    0,    0,    0,    0,    0,    0,    0,
}));

namespace eval_detail {

// Middle game, White king on f1, g1 or h1.
constexpr SquareTable white_pawn_king_side = flip_ranks({
       0,    0,    0,  181,  181,    0, -181, -543,
       0,    0,    0,  181,  181,    0, -181, -543,
       0,    0,    0,  181,  181,    0, -181, -543,
       0,    0,    0,  255,  255,    0, -181, -543,
       0,    0,    0,  181,  181,    0, -181, -543,
       0,    0,    0,  181,  181,    0, -181, -543,
       0,    0,    0,  181,  181,    0,    0,    0,
       0,    0,    0,    0,    0,    0,    0,    0,
});

// Black's king-side table is not a pure mirror: d4 and e4 keep 181 where the mirror would give
// 255, which makes it equal to Black's queen-side table. Scores depend on this; keep it.
constexpr SquareTable black_pawn_king_side() {
    SquareTable table = flip_ranks(white_pawn_king_side);
    table[square_named("d4")] = 181;
    table[square_named("e4")] = 181;
    return table;
}

}  // namespace eval_detail

// Middle game, own king on a1, b1 or c1: the king-side table without the d5/e5 bonus.
inline constexpr eval_detail::ColourTables pawn_queen_side_table = eval_detail::per_colour(eval_detail::flip_ranks({
       0,    0,    0,  181,  181,    0, -181, -543,
       0,    0,    0,  181,  181,    0, -181, -543,
       0,    0,    0,  181,  181,    0, -181, -543,
       0,    0,    0,  181,  181,    0, -181, -543,
       0,    0,    0,  181,  181,    0, -181, -543,
       0,    0,    0,  181,  181,    0, -181, -543,
       0,    0,    0,  181,  181,    0,    0,    0,
       0,    0,    0,    0,    0,    0,    0,    0,
}));

inline constexpr eval_detail::ColourTables pawn_king_side_table = {
    eval_detail::black_pawn_king_side(), eval_detail::white_pawn_king_side};
static_assert(pawn_king_side_table[BLACK] == pawn_queen_side_table[BLACK]);

// Endgame, wherever the kings stand: centre pawns gain once they cross the middle.
inline constexpr eval_detail::ColourTables pawn_end_table = eval_detail::per_colour(eval_detail::flip_ranks({
       0,    0,    0,  255,  255,    0,    0,    0,
       0,    0,    0,  255,  255,    0,    0,    0,
       0,    0,    0,  255,  255,    0,    0,    0,
       0,    0,    0,  255,  255,    0,    0,    0,
       0,    0,    0,  181,  181,    0,    0,    0,
       0,    0,    0,  181,  181,    0,    0,    0,
       0,    0,    0,  181,  181,    0,    0,    0,
       0,    0,    0,    0,    0,    0,    0,    0,
}));

// Passed pawns by rank on every file, rank 8 first.
inline constexpr eval_detail::ColourTables passed_pawn_table =
    eval_detail::per_colour(eval_detail::by_rank({0, 3200, 1600, 255, 181, 0, 0, 0}));
// clang-format on
