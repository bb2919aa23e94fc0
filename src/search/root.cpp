#include "search/root.h"

#include "board/board.h"
#include "board/position_key.h"
#include "hash/hash.h"
#include "move/make_move.h"
#include "move/unmake_move.h"
#include "movegen/all_moves.h"
#include "movegen/king_check.h"
#include "search/alpha_beta.h"
#include "search/ordering.h"
#include "search/pv.h"
#include "search/score.h"
#include "search/search_state.h"
#include "ground/output.h"
#include "uci/report.h"

namespace {

template <u8 Us> constexpr bool better(int a, int b) { return Us == WHITE ? a > b : a < b; }

}  // namespace

template <u8 Us>
int root(u8 depth) {
    constexpr u8 Them = Us ^ 1;
    if (stop_search == 1) return 0;

    // White raises alpha against an open beta; Black lowers beta against an open alpha.
    int bound = Us == WHITE ? -SCORE_INFINITE : SCORE_INFINITE;
    constexpr int open_bound = Us == WHITE ? SCORE_INFINITE : -SCORE_INFINITE;
    int best = bound;
    u8 best_index = 0, alpha_raised = 0, legal_found = 0, move_number = 1;
    const u64 key = board.hash_key;

    MoveList list;
    generate_all_moves<Us>(list, &board);
    sort_captures(list);
    sort_quiets(list);
    transposition_table.look_hash_move(list, key);

    Board test;
    save_test_board(test);
    null_move_enabled = 1;
    PV_line PV_best_point;

    // Windows in White's sense: the full one keeps the root's moving bound, the null one
    // sits at it.
    auto full = [&](int& a, int& b) {
        a = Us == WHITE ? bound : open_bound;
        b = Us == WHITE ? open_bound : bound;
    };
    auto null = [&](int& a, int& b) {
        a = Us == WHITE ? bound : bound - 1;
        b = Us == WHITE ? bound + 1 : bound;
    };

    for (u8 i = 0; i < list.move_count; ++i) {
        make_move<Us>(&board, list, i, 0);
        if (king_attacked<Us>(&board)) {
            unmake_move<Us>(&board, list, i, 0);
            continue;
        }
        ++nodes_root;
        legal_found = 1;

        u8 child_horizon = depth, child_check = 0;
        if (king_attacked<Them>(&board)) {
            child_check = 1;
            child_horizon = u8(depth + 1);
        }
        const Move m = list.moves[i];
        const int t = move_type(m);
        report_currmove(list, move_number, i, depth);
        hash_key_after_move(list, &board, Us, i, undo_records[0]);
        path_move[0] = m;
        key_path[1] = board.hash_key;

        int alpha, beta, v;
        if (i == 0) {
            full(alpha, beta);
            v = search<Them>(&board, alpha, beta, child_horizon, 1, t, 1, child_check, 0);
        } else {
            bool settled = false;
            if (t == MOVE_QUIET && child_check == 0 && child_horizon >= 3) {
                null(alpha, beta);
                v = search<Them>(&board, alpha, beta, u8(child_horizon - 1), 1, t, 0, 0, 0);
                settled = !better<Us>(v, bound);
            }
            if (!settled) {
                null(alpha, beta);
                v = search<Them>(&board, alpha, beta, child_horizon, 1, t, 0, child_check, 0);
                if (better<Us>(v, bound)) {
                    full(alpha, beta);
                    v = search<Them>(&board, alpha, beta, child_horizon, 1, t, 1, child_check, 0);
                }
            }
        }

        unmake_move<Us>(&board, list, i, 0);
        board.hash_key = key;

        if (better<Us>(v, best)) {
            best = v;
            best_index = i;
            best_from = u8(move_from(m));
            best_to = u8(move_to(m));
            if (better<Us>(v, bound)) {
                bound = v;
                alpha_raised = 1;
                pv_save(PV_best_point);
                if (v != PV_search.score_move) out(Us == WHITE ? "ERROR white value \n" : "ERROR black value \n");
            }
        }
        if (stop_search != 1) {
            ++move_number;
            report_root_move(best, depth, Us, PV_best_point);
        }
    }

    compare_test_board(test);

    if (!legal_found) {
        const int score = king_attacked<Us>(&board) ? (Us == WHITE ? -SCORE_MATE : SCORE_MATE) : 0;
        PV_search.score_move = score;
        PV_search.length = 0;
        return score;
    }
    if (alpha_raised) pv_restore(PV_best_point);

    const u32 slot = transposition_table.slot_of(key);
    transposition_table.save_best_hash_move(slot, depth, list, Hash::key_high(key), best_index);
    transposition_table.save_best_hash_score(slot, depth, Hash::key_high(key), best, SCORE_TYPE_NOT_RAISED);
    return best;
}

template int root<WHITE>(u8);
template int root<BLACK>(u8);

int root_white(u8 depth) { return root<WHITE>(depth); }
int root_black(u8 depth) { return root<BLACK>(depth); }
