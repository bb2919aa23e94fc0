// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/position_key.h"

// Fills the random piece-square table and builds a position's key by xoring one term for each
// feature present. generate has to run before compute_hash_key, because a table still at zero
// leaves the pieces out of the key; running it again makes earlier keys incomparable with new
// ones.
void PositionKeys::generate() {
    // A fixed linear congruential generator, so keys never depend on a platform library.
    auto next = [this] {
        // Relies on unsigned wraparound. From state 1 the first step gives 2745024, whose bits 16
        // to 30 are 41.
        rand_state = rand_state * 214013u + 2531011u;
        return u64((rand_state >> 16) & 0x7FFF);
    };
    for (int colour = 0; colour < 2; ++colour)
        for (int code = 1; code <= 6; ++code)
            for (int square = 0; square < 64; ++square) {
                // Five 15-bit draws fill the 64 bits; the first is shifted by 59 in total, so only
                // its low five bits remain.
                u64 k = next();
                k = (k << 12) ^ next();
                k = (k << 16) ^ next();
                k = (k << 16) ^ next();
                k = (k << 15) ^ next();
                piece[colour][code][square] = k;
            }
}

void compute_hash_key(Board* bitboard, const PositionKeys& keys) {
    const Board& b = *bitboard;
    u64 k = 0;
    for (int square = 0; square < 64; ++square) {
        if (b.white_name_from_coord[square]) k ^= keys.piece[WHITE][b.white_name_from_coord[square]][square];
        if (b.black_name_from_coord[square]) k ^= keys.piece[BLACK][b.black_name_from_coord[square]][square];
    }
    if (b.colour_move) k ^= key_white_move;
    k ^= castling_terms(b.castling_K, b.castling_Q, b.castling_k, b.castling_q);
    if (b.taking_passage_yes) k ^= taking_passage_term(b.taking_passage_x, b.taking_passage_y);
    bitboard->hash_key = k;
}
