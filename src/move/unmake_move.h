// Takes back the move that make move played at the same ply from the same list entry,
// restoring every field except hash_key, which the caller restores from its own copy.
#pragma once

#include "board/board.h"
#include "move/undo.h"
#include "movegen/move_list.h"

template <u8 Us> void unmake_move(Board* bitboard, const MoveList& list, u8 index, u8 ply);

inline void unmake_move_white(Board* bitboard, const MoveList& list, u8 index, u8 ply) {
    unmake_move<WHITE>(bitboard, list, index, ply);
}
inline void unmake_move_black(Board* bitboard, const MoveList& list, u8 index, u8 ply) {
    unmake_move<BLACK>(bitboard, list, index, ply);
}
