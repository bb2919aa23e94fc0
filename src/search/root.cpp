#include "search/root.h"

#include "ground/output.h"
#include "hash/hash.h"
#include "move/legal_by_making.h"
#include "move/make_move.h"
#include "move/move_key.h"
#include "move/unmake_move.h"
#include "movegen/all_moves.h"
#include "movegen/king_check.h"
#include "movegen/legality.h"
#include "search/alpha_beta.h"
#include "search/ordering.h"
#include "search/pv.h"
#include "search/score.h"
#include "search/search_state.h"

u8 best_from;
u8 best_to;

template <u8 Us>
int root(Board* bitboard, u8 depth, const SearchIo& io) {
    constexpr u8 Them = Us ^ 1;
    SearchState& s = search_state;
    if (s.stop_search) return 0;
    ++s.raw_nodes;

    // White raises alpha against an open beta; Black lowers beta against an open alpha.
    int bound = Us == WHITE ? -SCORE_INFINITE : SCORE_INFINITE;
    constexpr int open_bound = Us == WHITE ? SCORE_INFINITE : -SCORE_INFINITE;
    int best = bound;
    u8 best_index = 0, move_number = 1;
    bool alpha_raised = false, legal_found = false;
    const u64 key = bitboard->hash_key;
    PlyState& here = path[0];

    MoveList list;
    generate_all_moves<Us>(list, bitboard, ordering.history[Us]);
    sort_captures(list);
    sort_quiets(list);
    transposition_table.look_hash_move(list, key);

    Board test;
    save_test_board(bitboard, test);
    PV_line PV_best_point;

    // Windows in White's sense: the full one keeps the root's moving bound, the null one
    // sits at it.
    auto full = [&](int& a, int& b) {
        a = Us == WHITE ? bound : open_bound;
        b = Us == WHITE ? open_bound : bound;
    };
    auto null = [&](int& a, int& b) {
        a = null_alpha<Us>(bound, bound);
        b = null_beta<Us>(bound, bound);
    };

    const KingSafety safety = king_safety<Us>(bitboard);
    for (u8 i = 0; i < list.move_count; ++i) {
        const Move m = list.moves[i];
        if (!is_legal<Us>(bitboard, safety, m, [&] { return legal_by_making<Us>(bitboard, m, here.undo); })) continue;
        make_move<Us>(bitboard, m, here.undo);
        ++s.nodes_root;
        legal_found = true;

        u8 child_horizon = depth;
        bool child_check = false;
        if (king_attacked<Them>(bitboard)) {
            child_check = true;
            child_horizon = u8(depth + 1);
        }
        const int t = move_type(m);
        io.report_currmove(m, move_number, depth);
        hash_key_after_move<Us>(bitboard, m, here.undo);
        here.move = m;
        path[1].key = bitboard->hash_key;

        int alpha, beta, v;
        if (i == 0) {
            full(alpha, beta);
            v = search<Them>(bitboard, alpha, beta, child_horizon, 1, t, true, child_check, false);
        } else {
            bool settled = false;
            if (t == MOVE_QUIET && !child_check && child_horizon >= LATE_MOVE_MIN_DEPTH) {
                null(alpha, beta);
                v = search<Them>(bitboard, alpha, beta, u8(child_horizon - 1), 1, t, false, false, false);
                settled = !better<Us>(v, bound);
            }
            if (!settled) {
                null(alpha, beta);
                v = search<Them>(bitboard, alpha, beta, child_horizon, 1, t, false, child_check, false);
                if (better<Us>(v, bound)) {
                    full(alpha, beta);
                    v = search<Them>(bitboard, alpha, beta, child_horizon, 1, t, true, child_check, false);
                }
            }
        }

        unmake_move<Us>(bitboard, m, here.undo);
        bitboard->hash_key = key;

        if (better<Us>(v, best)) {
            best = v;
            best_index = i;
            best_from = u8(move_from(m));
            best_to = u8(move_to(m));
            if (better<Us>(v, bound)) {
                bound = v;
                alpha_raised = true;
                pv_save(PV_best_point);
                if (v != PV_search.score_move) out(Us == WHITE ? "ERROR white value \n" : "ERROR black value \n");
            }
        }
        if (!s.stop_search) {
            ++move_number;
            io.report_root_move(best, depth, Us, PV_best_point, s.nodes_root);
        }
    }

    compare_test_board(bitboard, test);

    if (!legal_found) {
        const int score = king_attacked<Us>(bitboard) ? (Us == WHITE ? -SCORE_MATE : SCORE_MATE) : 0;
        PV_search.score_move = score;
        PV_search.length = 0;
        return score;
    }
    if (alpha_raised) pv_restore(PV_best_point);

    const u32 slot = transposition_table.slot_of(key);
    transposition_table.save_best_hash_move(slot, depth, list.moves[best_index], Hash::key_high(key));
    transposition_table.save_best_hash_score(slot, depth, Hash::key_high(key), best, SCORE_TYPE_NOT_RAISED);
    return best;
}

template int root<WHITE>(Board*, u8, const SearchIo&);
template int root<BLACK>(Board*, u8, const SearchIo&);
