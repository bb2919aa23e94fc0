// The move word (one int32: piece << 24 | to << 18 | from << 12 | type << 6 | captured)
// and the fixed-size list every node keeps on its stack: captures first, quiet moves after.
#pragma once

#include <cstdint>

#include "board/bitboard.h"

using Move = std::int32_t;

constexpr int MOVE_QUIET = 1;
constexpr int MOVE_CAPTURE = 2;
constexpr int MOVE_CASTLE_QUEEN_SIDE = 3;
constexpr int MOVE_CASTLE_KING_SIDE = 4;
constexpr int MOVE_EN_PASSANT = 5;
constexpr int MOVE_PROMOTE_KNIGHT = 12;
constexpr int MOVE_PROMOTE_BISHOP = 13;
constexpr int MOVE_PROMOTE_ROOK = 14;
constexpr int MOVE_PROMOTE_QUEEN = 15;
constexpr int MOVE_CAPTURE_PROMOTE_KNIGHT = 22;
constexpr int MOVE_CAPTURE_PROMOTE_BISHOP = 23;
constexpr int MOVE_CAPTURE_PROMOTE_ROOK = 24;
constexpr int MOVE_CAPTURE_PROMOTE_QUEEN = 25;

// Promotions, en passant and castling are tried before every plain capture or quiet move.
constexpr int SPECIAL_MOVE_SCORE = 110000;

constexpr Move pack_move(int piece, int to, int from, int move_type, int captured) {
    return piece << 24 | to << 18 | from << 12 | move_type << 6 | captured;
}
constexpr int move_captured(Move m) { return m & 63; }
constexpr int move_type(Move m) { return (m >> 6) & 63; }
constexpr int move_from(Move m) { return (m >> 12) & 63; }
constexpr int move_to(Move m) { return (m >> 18) & 63; }
constexpr int move_piece(Move m) { return (m >> 24) & 7; }

struct MoveList {
    Move moves[256];
    std::int32_t scores[256];
    u8 capture_count;
    u8 move_count;
};

// Counts are bytes: a list never holds more than 255 moves. A hand-made position with
// more pseudo-legal moves loses the surplus instead of overrunning the arrays.
constexpr int MOVE_LIST_LIMIT = 255;

// Appends at index move_count; the capture generators reset move_count to 0 first.
inline void append_move(MoveList& list, Move m, int score) {
    if (list.move_count >= MOVE_LIST_LIMIT) return;
    list.moves[list.move_count] = m;
    list.scores[list.move_count] = score;
    ++list.move_count;
}
