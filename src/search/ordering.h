// SPDX-License-Identifier: GPL-3.0-or-later
// Move ordering: the two exchange sorts, the killer moves of each ply (in the path's
// entries) and the history counters (in the ordering tables).
#pragma once

#include "movegen/move_list.h"
#include "search/search_context.h"

// Descending score; equal scores keep the order this exchange procedure produces, which
// the search's node counts depend on, so no other sort may stand in for it.
void sort_captures(MoveList& list);
void sort_quiets(MoveList& list);

// Records `m` as the newest killer of its ply; a cut-off by the second killer swaps the two.
void update_killers(PlyState& ply_state, Move m);

// Rewards a quiet move of colour Us that cut off with remaining depth squared; a counter
// that reaches HISTORY_LIMIT halves the whole table of that colour.
constexpr i32 HISTORY_LIMIT = 100000;
template <u8 Us>
void update_history(OrderingTables& ordering, Move m, u8 horizon, u8 ply);
