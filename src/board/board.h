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

inline constexpr std::int16_t piece_value[7] = {0, 100, 425, 425, 600, 1075, 0};

struct Board {
    Bitboard all_piece;
    Bitboard all_white_piece;
    Bitboard all_black_piece;
    Bitboard white_piece[7];
    Bitboard black_piece[7];
    u8 white_name_from_coord[64];
    u8 black_name_from_coord[64];
    u8 colour_move;
    u8 taking_passage_yes;
    u8 taking_passage_x;
    u8 taking_passage_y;
    u8 castling_Q;
    u8 castling_K;
    u8 castling_q;
    u8 castling_k;
    u64 hash_key;
    u16 value_white_material;
    u16 value_black_material;
};

// The current position; every operation that takes `bitboard` receives a pointer to it.
extern Board board;

// Colour-generic views of the record, so one template body serves both colours.
template <u8 C, class B> constexpr auto& pieces_of(B& b) {
    if constexpr (C == WHITE) return b.white_piece; else return b.black_piece;
}
template <u8 C, class B> constexpr auto& occupancy_of(B& b) {
    if constexpr (C == WHITE) return b.all_white_piece; else return b.all_black_piece;
}
template <u8 C, class B> constexpr auto& names_of(B& b) {
    if constexpr (C == WHITE) return b.white_name_from_coord; else return b.black_name_from_coord;
}
template <u8 C, class B> constexpr auto& material_of(B& b) {
    if constexpr (C == WHITE) return b.value_white_material; else return b.value_black_material;
}

// Material balance as the search sees it: both unsigned sums widened to int first.
inline int material_balance(const Board* bitboard) {
    return int(bitboard->value_white_material) - int(bitboard->value_black_material);
}

void clear_board();
void save_test_board(Board& test);
// Writes one line for every field of `test` that differs from the live record.
void compare_test_board(const Board& test);

// 'a'..'h' -> 0..7, '1'..'8' -> 0..7, anything else -> -1.
int file_index(char c);
int rank_index(char c);
