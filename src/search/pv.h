// The principal variation: the line most recently completed by the search (PV_search, read
// by the reports and "bestmove"), and the copies principal-variation nodes keep of it on
// their stacks. The moves along the current path are the path's `move` entries.
#pragma once

#include "movegen/move_word.h"
#include "search/search_state.h"

struct PV_line {
    Move move[MAX_PLY + 1];
    i32 score_move = 0;
    u8 length = 0;  // a line not yet written reads as empty
};

// Kept from one search to the next: it is what the last iteration found.
extern PV_line PV_search;

void pv_save(PV_line& local);     // PV_search -> local
void pv_restore(const PV_line& local);  // local -> PV_search
// PV_search becomes the current path up to ply p, ending there with `score`.
void pv_record_leaf(u8 ply, int score);
