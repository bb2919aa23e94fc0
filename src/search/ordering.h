// Move ordering: the two exchange sorts, killer moves per ply and the history counters
// (declared in search/history.h, where the quiet generators read them).
#pragma once

#include "board/board.h"
#include "move/undo.h"
#include "movegen/move_list.h"
#include "search/history.h"

extern Move killer_1[MAX_PLY + 1];
extern Move killer_2[MAX_PLY + 1];

// Descending score; equal scores keep the order this exchange procedure produces, which
// the search's node counts depend on, so no other sort may stand in for it.
void sort_captures(MoveList& list);
void sort_quiets(MoveList& list);

// Moves killer k1, then k2, found in the quiet part (from index start) to its head.
void killers_to_front(MoveList& list, u8 start, Move k1, Move k2);
void update_killers(u8 ply, u8 index, const MoveList& list);
void update_history_white(u8 index, u8 horizon, const MoveList& list, u8 ply);
void update_history_black(u8 index, u8 horizon, const MoveList& list, u8 ply);

void clear_ordering_tables();  // history and killers, at the start of every search
