#include "board/position_key.h"

u64 zobrist_piece[2][7][64];
u32 key_rand_state = 1;

namespace {

// A fixed linear congruential generator, so keys never depend on a platform library.
u64 key_rand() {
    key_rand_state = key_rand_state * 214013u + 2531011u;
    return (key_rand_state >> 16) & 0x7FFF;
}

}  // namespace

void init_zobrist_keys() {
    for (int colour = 0; colour < 2; ++colour)
        for (int code = 1; code <= 6; ++code)
            for (int square = 0; square < 64; ++square) {
                u64 k = key_rand();
                k = (k << 12) ^ key_rand();
                k = (k << 16) ^ key_rand();
                k = (k << 16) ^ key_rand();
                k = (k << 15) ^ key_rand();
                zobrist_piece[colour][code][square] = k;
            }
}

void compute_hash_key(Board* bitboard) {
    const Board& b = *bitboard;
    u64 k = 0;
    for (int square = 0; square < 64; ++square) {
        if (b.white_name_from_coord[square]) k ^= zobrist_piece[WHITE][b.white_name_from_coord[square]][square];
        if (b.black_name_from_coord[square]) k ^= zobrist_piece[BLACK][b.black_name_from_coord[square]][square];
    }
    if (b.colour_move) k ^= key_white_move;
    k ^= castling_terms(b.castling_K, b.castling_Q, b.castling_k, b.castling_q);
    if (b.taking_passage_yes) k ^= taking_passage_term(b.taking_passage_x, b.taking_passage_y);
    bitboard->hash_key = k;
}
