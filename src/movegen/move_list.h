// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed-size list every node keeps on its stack: move words with one ordering score
// each, captures first, quiet moves after.
#pragma once

#include "movegen/move_word.h"

// Promotions, en passant and castling are tried before every plain capture or quiet move.
constexpr int SPECIAL_MOVE_SCORE = 110000;

struct MoveList {
    Move moves[256];
    i32 scores[256];
    u8 capture_count;  // entries 0 .. capture_count - 1 are the capture generator's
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

// Takes the entry at `from` out with its score and puts it at `to` (to <= from); the
// entries between move one place back, keeping their order.
inline void move_to_slot(MoveList& list, int from, int to) {
    const Move m = list.moves[from];
    const i32 score = list.scores[from];
    for (int k = from; k > to; --k) {
        list.moves[k] = list.moves[k - 1];
        list.scores[k] = list.scores[k - 1];
    }
    list.moves[to] = m;
    list.scores[to] = score;
}
