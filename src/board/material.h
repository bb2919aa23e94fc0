// SPDX-License-Identifier: GPL-3.0-or-later
// Material sums from the piece bitboards (kings count 0), as the search driver sets them.
#pragma once

#include "board/board.h"

template <u8 C>
u16 count_material(const Board* bitboard) {
    const auto& pieces = pieces_of<C>(*bitboard);
    int sum = 0;
    for (int code = PIECE_PAWN; code <= PIECE_QUEEN; ++code) sum += std::popcount(pieces[code]) * piece_value[code];
    return u16(sum);
}

inline u16 count_material_white(const Board* bitboard) { return count_material<WHITE>(bitboard); }
inline u16 count_material_black(const Board* bitboard) { return count_material<BLACK>(bitboard); }
