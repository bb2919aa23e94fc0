// Plays a generated move on the board record in place, saving the en-passant and castling
// bytes in undo_records[ply] first. Does not test legality and never touches hash_key.
#pragma once

#include "board/board.h"
#include "move/undo.h"
#include "movegen/move_list.h"

template <u8 Us> void make_move(Board* bitboard, const MoveList& list, u8 index, u8 ply);

inline void make_move_white(Board* bitboard, const MoveList& list, u8 index, u8 ply) {
    make_move<WHITE>(bitboard, list, index, ply);
}
inline void make_move_black(Board* bitboard, const MoveList& list, u8 index, u8 ply) {
    make_move<BLACK>(bitboard, list, index, ply);
}
