// What make move saves before it changes anything: the en-passant and castling bytes,
// one record per ply, read back by unmake move and by the key update.
#pragma once

#include "board/bitboard.h"

struct UndoRecord {
    u8 taking_passage_yes;
    u8 taking_passage_x;
    u8 taking_passage_y;
    u8 castling_Q;
    u8 castling_K;
    u8 castling_q;
    u8 castling_k;
};

constexpr int MAX_PLY = 100;  // per-ply arrays hold plies 0..MAX_PLY

extern UndoRecord undo_records[MAX_PLY + 1];
