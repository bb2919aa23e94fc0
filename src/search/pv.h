// The principal variation: the moves along the current path, the line most recently
// completed by the search (PV_search, read by the reports and "bestmove"), and the copies
// principal-variation nodes keep of it on their stacks.
#pragma once

#include "board/bitboard.h"
#include "move/undo.h"
#include "movegen/move_list.h"

struct PV_line {
    Move move[MAX_PLY + 1];
    std::int32_t score_move = 0;
    u8 length = 0;  // a line not yet written reads as empty
};

extern PV_line PV_search;
extern Move path_move[MAX_PLY + 1];  // written by the root and principal-variation nodes only

void pv_save(PV_line& local);     // PV_search -> local
void pv_restore(const PV_line& local);  // local -> PV_search
// PV_search becomes the current path up to ply p, ending there with `score`.
void pv_record_leaf(u8 ply, int score);
