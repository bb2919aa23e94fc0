// SPDX-License-Identifier: GPL-3.0-or-later
// Position keys: the generator's sequence, the key of the initial position, the fixed terms.
#include <gtest/gtest.h>

#include "board/position_key.h"
#include "board_fixture.h"

namespace {

u64 key_of(const std::string& fen, const PositionKeys& keys) {
    set_position(fen);
    compute_hash_key(&board, keys);
    return board.hash_key;
}

const char* initial = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

}  // namespace

TEST(PositionKeys, FirstUciGivesTheKnownKeysAndTheNextOneNewKeys) {
    PositionKeys keys;  // as in a new engine
    keys.generate();
    EXPECT_EQ(keys.piece[BLACK][PIECE_PAWN][0], 0x6C118C5F33C24AE1u);
    EXPECT_EQ(keys.piece[WHITE][PIECE_KING][63], 0x4FF1BA8C9E9DC8B5u);
    EXPECT_EQ(keys.piece[WHITE][PIECE_NONE][10], 0u);
    EXPECT_EQ(key_of(initial, keys), 0x57DB5D19A051DCC0u);
    for (int c = 0; c < 2; ++c)
        for (int p = 1; p <= 6; ++p)
            for (int s = 0; s < 64; ++s) EXPECT_EQ(keys.piece[c][p][s] & ((1ull << 30) | (1ull << 46)), 0u);

    keys.generate();
    EXPECT_NE(key_of(initial, keys), 0x57DB5D19A051DCC0u);
}

TEST(PositionKeys, WithoutPieceKeysOnlyTheFixedTermsRemain) {
    const PositionKeys none;  // before the first "uci"
    EXPECT_EQ(key_of(initial, none),
              key_white_move ^ key_castling_K ^ key_castling_Q ^ key_castling_k ^ key_castling_q);
    EXPECT_EQ(key_of("8/8/8/8/8/8/8/8 b - - 0 1", none), 0u);
    EXPECT_EQ(key_of("8/8/8/8/8/8/8/8 b - e3 0 1", none), (4u ^ 2u) ^ key_taking_passage);
    // a3 and h6 fold to the same en-passant term (0 ^ 2 == 7 ^ 5).
    EXPECT_EQ(key_of("8/8/8/8/8/8/8/8 b - a3 0 1", none), key_of("8/8/8/8/8/8/8/8 b - h6 0 1", none));
}
