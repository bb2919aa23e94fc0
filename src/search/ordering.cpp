#include "search/ordering.h"

#include <cstring>
#include <utility>

Move killer_1[MAX_PLY + 1];
Move killer_2[MAX_PLY + 1];

namespace {

void exchange_sort(MoveList& list, u8 begin, u8 end) {
    for (u8 i = begin; i < end; ++i) {
        // Once the entries behind i never rise, no later pass exchanges anything: stopping
        // there changes nothing and saves the quadratic tail (most quiet scores are equal).
        bool rises = false;
        for (u8 j = u8(i + 1); j < end; ++j) {
            if (list.scores[i] < list.scores[j]) {
                std::swap(list.scores[i], list.scores[j]);
                std::swap(list.moves[i], list.moves[j]);
            }
            if (j > i + 1 && list.scores[j - 1] < list.scores[j]) rises = true;
        }
        if (!rises) return;
    }
}

// Takes the entry at `from` out and reinserts it at `to` (to <= from), shifting the rest up.
void move_to_slot(MoveList& list, int from, int to) {
    const Move m = list.moves[from];
    const std::int32_t score = list.scores[from];
    for (int k = from; k > to; --k) {
        list.moves[k] = list.moves[k - 1];
        list.scores[k] = list.scores[k - 1];
    }
    list.moves[to] = m;
    list.scores[to] = score;
}

void bring_forward(MoveList& list, int slot, Move killer) {
    for (int i = slot; i < list.move_count; ++i)
        if (list.moves[i] == killer) {
            move_to_slot(list, i, slot);
            return;
        }
}

template <u8 Us>
void update_history(u8 index, u8 horizon, const MoveList& list, u8 ply) {
    const Move m = list.moves[index];
    const u8 depth = u8(horizon - ply);
    std::int32_t& entry = history[Us][move_piece(m)][move_to(m)];
    entry += depth * depth;
    if (entry >= 100000)
        for (auto& piece : history[Us])
            for (std::int32_t& value : piece) value /= 2;
}

}  // namespace

void sort_captures(MoveList& list) { exchange_sort(list, 0, list.capture_count); }

void sort_quiets(MoveList& list) { exchange_sort(list, list.capture_count, list.move_count); }

// k2 goes to the second quiet slot whether or not k1 was found.
void killers_to_front(MoveList& list, u8 start, Move k1, Move k2) {
    if (k1 != 0) bring_forward(list, start, k1);
    if (k2 != 0) bring_forward(list, start + 1, k2);
}

void update_killers(u8 ply, u8 index, const MoveList& list) {
    const Move m = list.moves[index];
    if (killer_1[ply] != m) {
        killer_2[ply] = killer_1[ply];
        killer_1[ply] = m;
    }
}

void update_history_white(u8 index, u8 horizon, const MoveList& list, u8 ply) {
    update_history<WHITE>(index, horizon, list, ply);
}

void update_history_black(u8 index, u8 horizon, const MoveList& list, u8 ply) {
    update_history<BLACK>(index, horizon, list, ply);
}

void clear_ordering_tables() {
    std::memset(history, 0, sizeof history);
    std::memset(killer_1, 0, sizeof killer_1);
    std::memset(killer_2, 0, sizeof killer_2);
}
