// SPDX-License-Identifier: GPL-3.0-or-later
// The moving side's and the opponent's halves of the board record, with the three small
// edits make and unmake are built from.
#pragma once

#include "board/board.h"

template <u8 Us>
struct SideView {
    static constexpr u8 Them = Us ^ 1;
    // Corners and castling squares of the moving side's first rank and the opponent's.
    static constexpr int base = Us == WHITE ? 0 : 56;
    static constexpr int their_base = Us == WHITE ? 56 : 0;
    static constexpr int forward = Us == WHITE ? 8 : -8;

    Board& b;

    Bitboard& own_all() const { return occupancy_of<Us>(b); }
    Bitboard* own_pieces() const { return pieces_of<Us>(b); }
    u8* own_names() const { return names_of<Us>(b); }
    u16& own_material() const { return material_of<Us>(b); }
    u8* their_names() const { return names_of<Them>(b); }
    u16& their_material() const { return material_of<Them>(b); }

    u8& own_queen_side() const { return queen_side_castling<Us>(b); }
    u8& own_king_side() const { return king_side_castling<Us>(b); }
    u8& their_queen_side() const { return queen_side_castling<Them>(b); }
    u8& their_king_side() const { return king_side_castling<Them>(b); }

    // Flip square s in the colour set and in the bitboard of the code the square shows.
    void toggle_own(int s) const {
        own_all() ^= square_bit[s];
        own_pieces()[own_names()[s]] ^= square_bit[s];
    }
    void toggle_opponent(int s) const {
        occupancy_of<Them>(b) ^= square_bit[s];
        pieces_of<Them>(b)[their_names()[s]] ^= square_bit[s];
    }
    void carry(int from, int to) const {
        own_names()[to] = own_names()[from];
        own_names()[from] = 0;
    }
};
