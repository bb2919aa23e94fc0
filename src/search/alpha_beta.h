// The inner search below the root: a White node maximises, a Black node minimises, both on
// one window (alpha, beta) in White's sense. Principal-variation search with a table probe
// and store, static cut-off, null move with verification, check extension, late-move
// reduction, killers and history, repetition and mate scores. Fail-soft.
#pragma once

#include "board/board.h"

int search_white(Board* bitboard, int alpha, int beta, u8 horizon, u8 ply, int last_move_type, u8 pv_node,
                 u8 in_check, u8 null_in_line);
int search_black(Board* bitboard, int alpha, int beta, u8 horizon, u8 ply, int last_move_type, u8 pv_node,
                 u8 in_check, u8 null_in_line);

template <u8 Us>
int search(Board* bitboard, int alpha, int beta, u8 horizon, u8 ply, int last_move_type, u8 pv_node, u8 in_check,
           u8 null_in_line);

// 1 when the position at this ply repeats an earlier one of the path or, close to the
// root, of the game before it.
u8 is_repetition(u8 ply);
