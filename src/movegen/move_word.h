// SPDX-License-Identifier: GPL-3.0-or-later
// The move word: one int32 carrying everything that making, unmaking, keying and printing a
// move need: piece << 24 | to << 18 | from << 12 | type << 6 | captured.
#pragma once

#include "ground/types.h"

using Move = i32;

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

constexpr Move pack_move(int piece, int to, int from, int move_type, int captured) {
    return piece << 24 | to << 18 | from << 12 | move_type << 6 | captured;
}
constexpr int move_captured(Move m) { return m & 63; }
constexpr int move_type(Move m) { return (m >> 6) & 63; }
constexpr int move_from(Move m) { return (m >> 12) & 63; }
constexpr int move_to(Move m) { return (m >> 18) & 63; }
constexpr int move_piece(Move m) { return (m >> 24) & 7; }

// All fields at once, for the code that needs most of them.
struct MoveFields {
    int piece, to, from, type, captured;
};
constexpr MoveFields fields_of(Move m) {
    return {move_piece(m), move_to(m), move_from(m), move_type(m), move_captured(m)};
}

// The promotion types count up from the knight in the piece codes' order, 12 for a push and
// 22 for a capture: the last digit is the new piece's code.
constexpr int promoted_piece(int move_type) { return move_type % 10; }
static_assert(promoted_piece(MOVE_PROMOTE_KNIGHT) == 2 && promoted_piece(MOVE_CAPTURE_PROMOTE_QUEEN) == 5);
