// SPDX-License-Identifier: GPL-3.0-or-later
// Every pseudo-legal move of one side: the captures, then the quiet moves behind them.
#pragma once

#include "movegen/captures.h"
#include "movegen/quiets.h"

template <u8 Us>
inline void generate_all_moves(MoveList& list, const Board* bitboard, const QuietScores& scores = no_quiet_scores) {
    generate_captures<Us>(list, bitboard);
    generate_quiet<Us>(list, bitboard, scores);
}

inline void generate_moves_of_side_to_move(MoveList& list, const Board* bitboard) {
    if (bitboard->colour_move == WHITE)
        generate_all_moves<WHITE>(list, bitboard);
    else
        generate_all_moves<BLACK>(list, bitboard);
}
