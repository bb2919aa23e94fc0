// SPDX-License-Identifier: GPL-3.0-or-later
// The principal variation: the line most recently completed by the search, which the reports
// and "bestmove" read, and the copies principal-variation nodes keep of it on their stacks.
// The moves along the current path are the path's `move` entries.
#pragma once

#include "movegen/move_word.h"

// The per-ply records hold plies 0..MAX_PLY; no line of the search goes deeper.
constexpr int MAX_PLY = 100;

struct PV_line {
    Move move[MAX_PLY + 1];
    i32 score_move = 0;
    u8 length = 0;  // a line not yet written reads as empty
};

struct SearchContext;

void pv_save(const SearchContext& ctx, PV_line& local);     // the search's line -> local
void pv_restore(SearchContext& ctx, const PV_line& local);  // local -> the search's line
// The search's line becomes the current path up to ply p, ending there with `score`.
void pv_record_leaf(SearchContext& ctx, u8 ply, int score);
