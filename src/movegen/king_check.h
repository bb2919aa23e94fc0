// SPDX-License-Identifier: GPL-3.0-or-later
// Is a side's king attacked in the position on the board? Decides legality after a move is
// made, whether a move gives check, and mate versus stalemate. A side without a king is
// never attacked (only a hand-made position can lack one).
#pragma once

#include "movegen/square_attack.h"

template <u8 C>
inline u8 king_attacked(const Board* bitboard) {
    const Bitboard king = pieces_of<C>(*bitboard)[PIECE_KING];
    if (!king) return 0;
    return square_attacked_by<C ^ 1>(bitboard, lowest_square(king));
}
