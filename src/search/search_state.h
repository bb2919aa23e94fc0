// Process-wide state of one search: node counters, the stop flag, the keys along the
// current path, and the root's record of its best move.
#pragma once

#include "board/bitboard.h"
#include "move/undo.h"

extern u64 nodes;       // legal moves made in inner nodes during the current iteration
extern u64 nodes_root;  // legal root moves made during the current iteration
extern u8 stop_search;  // 1: abandon the search (set by the input poll)
extern u8 null_move_enabled;
extern u8 best_from;  // squares of the root's best move so far
extern u8 best_to;

// key_path[p]: key of the position at ply p of the current path; [0] is the root.
extern u64 key_path[MAX_PLY + 1];

// Static cut-off margins by remaining depth; only 1..4 are ever used.
inline constexpr int static_margin[7] = {100, 200, 300, 400, 500, 600, 700};
