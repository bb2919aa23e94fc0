// The inner search below the root: a White node maximises, a Black node minimises, both on
// one window (alpha, beta) in White's sense. Principal-variation search with a table probe
// and store, static cut-off, null move with verification, check extension, late-move
// reduction, killers and history, repetition and mate scores. Fail-soft.
#pragma once

#include "board/board.h"

// Late-move reduction, at the root as below it: a quiet move that is neither the first, a
// killer (below the root) nor a check is first searched one ply shallower with a null
// window when at least this many plies, extension included, remain.
constexpr int LATE_MOVE_MIN_DEPTH = 3;

// A node at `ply` whose line passes into the capture-only search at ply `horizon`, reached by
// a move of `last_move_type`. pv_node: searched with the full window, keeps the principal
// variation; in_check: the side to move is in check; null_in_line: a pass was made above.
template <u8 Us>
int search(Board* bitboard, int alpha, int beta, u8 horizon, u8 ply, int last_move_type, bool pv_node, bool in_check,
           bool null_in_line);

// Whether the position at this ply repeats an earlier one of the path or, close to the
// root, of the game before it.
bool is_repetition(u8 ply);
