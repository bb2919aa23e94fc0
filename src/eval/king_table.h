// SPDX-License-Identifier: GPL-3.0-or-later
// King placement: the middle-game file table with its trapped-rook penalties, and the
// endgame table that draws the king to the centre. Values in 1/32 centipawn.
#pragma once

#include "eval/square_table.h"

// A king that stepped aside without castling shuts its own rook in the corner.
constexpr int ROOK_TRAPPED_KING_SIDE = 960;
constexpr int ROOK_TRAPPED_QUEEN_SIDE = 640;

// Middle game: the king belongs on a wing, on any rank.
inline constexpr eval_detail::ColourTables king_middle_table =
    eval_detail::per_colour(eval_detail::by_file({1407, 1876, 938, 0, 0, 938, 1876, 1407}));

// clang-format off
inline constexpr eval_detail::ColourTables king_end_table = eval_detail::per_colour(eval_detail::flip_ranks({
    -2406, -1604, -1203,  -802,  -802, -1203, -1604, -2406,
    -1604,  -802,  -401,     0,     0,  -401,  -802, -1604,
    -1203,  -401,     0,   401,   401,     0,  -401, -1203,
     -802,     0,   401,   802,   802,   401,     0,  -802,
     -802,     0,   401,   802,   802,   401,     0,  -802,
    -1203,  -401,     0,   401,   401,     0,  -401, -1203,
    -1604,  -802,  -401,     0,     0,  -401,  -802, -1604,
    -2406, -1604, -1203,  -802,  -802, -1203, -1604, -2406,
}));
// clang-format on
