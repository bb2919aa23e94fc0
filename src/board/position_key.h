// SPDX-License-Identifier: GPL-3.0-or-later
// 64-bit Zobrist keys: the random piece-square table, the fixed keys for side to move,
// castling and en passant, and the key of a whole position. (How one move changes a key is
// the move layer's: move/move_key.h.)
#pragma once

#include "board/board.h"

constexpr u64 key_white_move = 0x7C0228DD624EC390;
constexpr u64 key_castling_K = 0xB3598055CE64A656;
constexpr u64 key_castling_Q = 0x12A8F886AF9418C2;
constexpr u64 key_castling_k = 0x1877B67E57A764D5;
constexpr u64 key_castling_q = 0xD4490AD346F14431;
constexpr u64 key_taking_passage = 0x6BE8C34538F83F11;

// The random part of the keys and the generator that makes it.
struct PositionKeys {
    u64 piece[2][7][64] = {};  // [colour][piece code][square]; zero until the first generate()
    u32 rand_state = 1;        // the generator's state: 1 in a new engine, never reseeded

    // Fills `piece` from the generator, which goes on from where it stopped: every call
    // gives new keys.
    void generate();
};

// Key of the position from scratch, stored in hash_key.
void compute_hash_key(Board* bitboard, const PositionKeys& keys);

// The en-passant part of a key; file and rank are folded together on purpose.
constexpr u64 taking_passage_term(u8 x, u8 y) { return u64(x ^ y) ^ key_taking_passage; }

// The constants of the castling rights that are set.
constexpr u64 castling_terms(bool K, bool Q, bool k, bool q) {
    return (K ? key_castling_K : 0) ^ (Q ? key_castling_Q : 0) ^ (k ? key_castling_k : 0) ^ (q ? key_castling_q : 0);
}
