// SPDX-License-Identifier: GPL-3.0-or-later
// Hands a node its moves one at a time, in the order the node visits them: the table's move
// first, then the captures by the exchange procedure, then the killers, then the other quiet
// moves by the exchange procedure. That is the order of sorting both parts completely,
// bringing the killers to the head of the quiet part and the table's move to the front; but
// each pass of the exchange procedure runs only when its move is asked for, so a node that
// cuts off early never pays for sorting the rest.
#pragma once

#include "movegen/move_list.h"

// One pass of the exchange procedure on [i, end): every later entry that scores more than
// entry i changes places with it, so entry i is final afterwards. Returns whether any two
// neighbours behind i still rise; when none do, no later pass would exchange anything.
inline bool exchange_pass(MoveList& list, int i, int end) {
    bool rises = false;
    for (int j = i + 1; j < end; ++j) {
        if (list.scores[i] < list.scores[j]) {
            const i32 score = list.scores[i];
            list.scores[i] = list.scores[j];
            list.scores[j] = score;
            const Move move = list.moves[i];
            list.moves[i] = list.moves[j];
            list.moves[j] = move;
        }
        if (j > i + 1 && list.scores[j - 1] < list.scores[j]) rises = true;
    }
    return rises;
}

class MovePicker {
public:
    // `table_move`: the move the table holds for the position (0: none); it comes first when
    // the list holds it. A killer counts only when it is among the quiet moves: the first
    // heads them, the second follows the head (and stays first when, without the first
    // killer, it sorts first anyway).
    MovePicker(MoveList& list, Move table_move, Move killer_1, Move killer_2) : list_(list), end_(list.capture_count) {
        for (int k = 0; k < list.move_count; ++k) {
            const Move m = list.moves[k];
            if (m == table_move) table_move_ = m;
            if (k >= list.capture_count) {
                if (m == killer_1) killer_1_ = m;
                if (m == killer_2) killer_2_ = m;
            }
        }
        stage_ = table_move_ ? Stage::table : Stage::captures;
    }

    // The next move, or 0 once every move has been handed out.
    Move next() {
        for (;;) {
            Move m = 0;
            switch (stage_) {
            case Stage::table: stage_ = Stage::captures; return table_move_;
            case Stage::captures:
                if (next_ == end_) {
                    stage_ = Stage::quiet_head;
                    continue;
                }
                m = take_sorted();
                break;
            case Stage::quiet_head:
                next_ = list_.capture_count;
                end_ = list_.move_count;
                in_order_ = false;
                stage_ = Stage::second_killer;
                if (next_ == end_) return 0;
                if (killer_1_) {
                    m = skip_1_ = killer_1_;
                } else {
                    m = take_sorted();
                    if (m == killer_2_) killer_2_ = 0;  // it heads the quiet moves already
                }
                break;
            case Stage::second_killer:
                stage_ = Stage::quiets;
                if (!killer_2_) continue;
                m = skip_2_ = killer_2_;
                break;
            case Stage::quiets:
                if (next_ == end_) return 0;
                m = take_sorted();
                if (m == skip_1_ || m == skip_2_) continue;
                break;
            }
            if (m != table_move_) return m;
        }
    }

private:
    enum class Stage : u8 { table, captures, quiet_head, second_killer, quiets };

    // The entry at next_, final after its pass (unless the rest is already in order).
    Move take_sorted() {
        if (!in_order_) in_order_ = !exchange_pass(list_, next_, end_);
        return list_.moves[next_++];
    }

    MoveList& list_;
    Move table_move_ = 0;
    Move killer_1_ = 0, killer_2_ = 0;  // the killers found among the quiet moves
    Move skip_1_ = 0, skip_2_ = 0;      // killers handed out ahead of their sorted place
    Stage stage_;
    int next_ = 0;  // the next entry of the part being handed out
    int end_;
    bool in_order_ = false;
};
