// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/ordering.h"

#include "search/move_picker.h"

namespace {

void exchange_sort(MoveList& list, int begin, int end) {
    for (int i = begin; i < end; ++i)
        if (!exchange_pass(list, i, end)) return;
}

}  // namespace

void sort_captures(MoveList& list) { exchange_sort(list, 0, list.capture_count); }

void sort_quiets(MoveList& list) { exchange_sort(list, list.capture_count, list.move_count); }

void update_killers(PlyState& ply_state, Move m) {
    if (ply_state.killer_1 != m) {
        ply_state.killer_2 = ply_state.killer_1;
        ply_state.killer_1 = m;
    }
}

template <u8 Us>
void update_history(OrderingTables& ordering, Move m, u8 horizon, u8 ply) {
    const u8 depth = u8(horizon - ply);  // the node's remaining depth, before any extension
    QuietScores& table = ordering.history[Us];
    i32& entry = table[move_piece(m)][move_to(m)];
    entry += depth * depth;
    if (entry >= HISTORY_LIMIT)
        for (auto& piece : table)
            for (i32& value : piece) value /= 2;
}

template void update_history<WHITE>(OrderingTables&, Move, u8, u8);
template void update_history<BLACK>(OrderingTables&, Move, u8, u8);
