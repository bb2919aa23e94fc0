// SPDX-License-Identifier: GPL-3.0-or-later
// The one record of the current position, its piece codes, colours and material values,
// and the test copy the root search uses to prove that make/unmake restored it.
#pragma once

#include "board/bitboard.h"

constexpr u8 PIECE_NONE = 0;
constexpr u8 PIECE_PAWN = 1;
constexpr u8 PIECE_KNIGHT = 2;
constexpr u8 PIECE_BISHOP = 3;
constexpr u8 PIECE_ROOK = 4;
constexpr u8 PIECE_QUEEN = 5;
constexpr u8 PIECE_KING = 6;

constexpr u8 WHITE = 1;
constexpr u8 BLACK = 0;

inline constexpr i16 piece_value[7] = {0, 100, 425, 425, 600, 1075, 0};

// The fields and their order are part of the engine's design: the root's consistency
// report names them, and flags stay bytes.
struct Board {
    Bitboard all_piece;        // every occupied square: all_white_piece | all_black_piece
    Bitboard all_white_piece;  // squares holding a white piece
    Bitboard all_black_piece;  // squares holding a black piece
    Bitboard white_piece[7];   // by piece code; entry 0 stays empty
    Bitboard black_piece[7];
    u8 white_name_from_coord[64];  // code of the white piece on each square, 0 where none
    u8 black_name_from_coord[64];
    u8 colour_move;            // side to move: WHITE (1) or BLACK (0)
    u8 taking_passage_yes;     // 1: an en-passant capture onto the target square may be possible
    u8 taking_passage_x;       // file 0..7 of the en-passant target (the square passed over)
    u8 taking_passage_y;       // rank 0..7 of the en-passant target
    u8 castling_Q;             // 1: White may still castle queen side
    u8 castling_K;             // 1: White may still castle king side
    u8 castling_q;             // 1: Black may still castle queen side
    u8 castling_k;             // 1: Black may still castle king side
    u64 hash_key;              // the position's key; the searches keep it, make/unmake never touch it
    u16 value_white_material;  // White's piece values, kings 0; kept current during a search
    u16 value_black_material;
};

// Colour-generic views of the record, so one template body serves both colours. The
// castling views also serve any record that keeps the four flags under the same names.
template <u8 C, class B>
constexpr auto& pieces_of(B& b) {
    if constexpr (C == WHITE)
        return b.white_piece;
    else
        return b.black_piece;
}
template <u8 C, class B>
constexpr auto& occupancy_of(B& b) {
    if constexpr (C == WHITE)
        return b.all_white_piece;
    else
        return b.all_black_piece;
}
template <u8 C, class B>
constexpr auto& names_of(B& b) {
    if constexpr (C == WHITE)
        return b.white_name_from_coord;
    else
        return b.black_name_from_coord;
}
template <u8 C, class B>
constexpr auto& material_of(B& b) {
    if constexpr (C == WHITE)
        return b.value_white_material;
    else
        return b.value_black_material;
}
template <u8 C, class B>
constexpr auto& queen_side_castling(B& b) {
    if constexpr (C == WHITE)
        return b.castling_Q;
    else
        return b.castling_q;
}
template <u8 C, class B>
constexpr auto& king_side_castling(B& b) {
    if constexpr (C == WHITE)
        return b.castling_K;
    else
        return b.castling_k;
}

// Material balance as the search sees it: both unsigned sums widened to int first.
inline int material_balance(const Board* bitboard) {
    return int(bitboard->value_white_material) - int(bitboard->value_black_material);
}

void clear_board(Board* bitboard);
void save_test_board(const Board* bitboard, Board& test);
// Writes one line for every field of `test` that differs from the record.
void compare_test_board(const Board* bitboard, const Board& test);

// 'a'..'h' -> 0..7, '1'..'8' -> 0..7, anything else -> -1.
int file_index(char c);
int rank_index(char c);
