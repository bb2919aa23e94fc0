// SPDX-License-Identifier: GPL-3.0-or-later
// Is a square attacked by a colour? Returns the code of the first kind of attacker found
// (rook, queen on a line, bishop, queen on a diagonal, knight, king, pawn) or 0.
#pragma once

#include "board/board.h"
#include "movegen/attacks.h"

// The pawns of colour By that attack square s, found by two direct reads of By's
// square-to-piece array: the squares diagonally behind s from By's side.
template <u8 By>
inline Bitboard pawn_attackers(const Board* bitboard, int s) {
    const auto& names = names_of<By>(*bitboard);
    const int file = file_of(s);
    Bitboard found = 0;
    if constexpr (By == BLACK) {
        if (rank_of(s) == 7) return 0;
        if (file != 0 && names[s + 7] == PIECE_PAWN) found |= square_bit[s + 7];
        if (file != 7 && names[s + 9] == PIECE_PAWN) found |= square_bit[s + 9];
    } else {
        if (rank_of(s) == 0) return 0;
        if (file != 7 && names[s - 7] == PIECE_PAWN) found |= square_bit[s - 7];
        if (file != 0 && names[s - 9] == PIECE_PAWN) found |= square_bit[s - 9];
    }
    return found;
}

// With `occupancy` standing in for the board's, as when a piece has already left its square.
template <u8 By>
inline u8 square_attacked_by(const Board* bitboard, int s, Bitboard occupancy) {
    const auto& attacker = pieces_of<By>(*bitboard);
    const Bitboard lines = rook_attacks(s, occupancy);
    if (lines & attacker[PIECE_ROOK]) return PIECE_ROOK;
    if (lines & attacker[PIECE_QUEEN]) return PIECE_QUEEN;
    const Bitboard diagonals = bishop_attacks(s, occupancy);
    if (diagonals & attacker[PIECE_BISHOP]) return PIECE_BISHOP;
    if (diagonals & attacker[PIECE_QUEEN]) return PIECE_QUEEN;
    if (knight_attacks[s] & attacker[PIECE_KNIGHT]) return PIECE_KNIGHT;
    if (king_attacks[s] & attacker[PIECE_KING]) return PIECE_KING;
    // Pawns last: read from the square-to-piece array, they ignore `occupancy`.
    return pawn_attackers<By>(bitboard, s) ? PIECE_PAWN : 0;
}

template <u8 By>
inline u8 square_attacked_by(const Board* bitboard, int s) {
    return square_attacked_by<By>(bitboard, s, bitboard->all_piece);
}
