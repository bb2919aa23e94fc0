// Pseudo-legal moves that keep material: moves to empty squares, pawn pushes short of the
// last rank, and castling (the only move whose legality is settled here). Appends from
// index move_count, so it must run after the capture generator of the same side.
#pragma once

#include "board/board.h"
#include "movegen/move_list.h"

void generate_quiet_white(MoveList& list, const Board* bitboard);
void generate_quiet_black(MoveList& list, const Board* bitboard);

template <u8 Us> void generate_quiet(MoveList& list, const Board* bitboard);

void add_castling_move(MoveList& list, int piece, int move_type, int from, int to, int captured);
