#include "search/alpha_beta.h"

#include "board/position.h"
#include "board/position_key.h"
#include "hash/hash.h"
#include "move/make_move.h"
#include "move/unmake_move.h"
#include "movegen/all_moves.h"
#include "movegen/king_check.h"
#include "search/ordering.h"
#include "search/pv.h"
#include "search/quiesce.h"
#include "search/score.h"
#include "search/search_state.h"
#include "uci/poll.h"

namespace {

template <u8 Us> constexpr bool better(int a, int b) { return Us == WHITE ? a > b : a < b; }

// The side's one-point window at its own bound: (alpha, alpha + 1) for White,
// (beta - 1, beta) for Black.
template <u8 Us> constexpr int null_alpha(int alpha, int beta) { return Us == WHITE ? alpha : beta - 1; }
template <u8 Us> constexpr int null_beta(int alpha, int beta) { return Us == WHITE ? alpha + 1 : beta; }

// Hands the move to the other side, searches three plies shallower with a null window, and
// verifies a cut-off far from the horizon. Returns the side's bound when the node may be
// cut, NO_HASH_SCORE otherwise.
template <u8 Us>
int null_move(u8 horizon, Board* bitboard, int alpha, int beta, u8 ply, int last_move_type, u8 pv_node, u8 in_check,
              u8 null_in_line, u8 child_ply, u64 key) {
    constexpr u8 Them = Us ^ 1;
    const int remaining = horizon - ply;
    if (null_move_enabled != 1 || null_in_line != 0 || horizon <= 3 || remaining < 2 || pv_node != 0 ||
        last_move_type == MOVE_CAPTURE || in_check != 0)
        return NO_HASH_SCORE;

    Board& b = *bitboard;
    const u8 yes = b.taking_passage_yes, x = b.taking_passage_x, y = b.taking_passage_y;
    const u64 saved_nodes = nodes;

    u64 k = key;
    if (yes) k ^= taking_passage_term(x, y);
    k ^= key_white_move;
    b.hash_key = k;
    key_path[child_ply] = k;
    b.colour_move = Them;
    b.taking_passage_yes = b.taking_passage_x = b.taking_passage_y = 0;

    const int v = search<Them>(bitboard, null_alpha<Us>(alpha, beta), null_beta<Us>(alpha, beta), u8(horizon - 3),
                               child_ply, last_move_type, 0, 0, 1);

    b.taking_passage_yes = yes;
    b.taking_passage_x = x;
    b.taking_passage_y = y;
    b.colour_move = Us;
    b.hash_key = key;
    nodes = saved_nodes;  // the nodes below a pass are not counted

    const int bound = Us == WHITE ? beta : alpha;
    if (better<Us>(bound, v)) return NO_HASH_SCORE;  // the pass did not cut
    if (remaining < 6) return bound;
    // The verification is a null window at the bound that was cut: (beta - 1, beta) for
    // White, (alpha, alpha + 1) for Black. Outside the principal variation every window is
    // one point wide, so this is the node's own window.
    const int w = Us == WHITE ? search<Us>(bitboard, beta - 1, beta, u8(horizon - 5), ply, last_move_type, 0, 0, 1)
                              : search<Us>(bitboard, alpha, alpha + 1, u8(horizon - 5), ply, last_move_type, 0, 0, 1);
    return better<Us>(bound, w) ? NO_HASH_SCORE : bound;
}

template <u8 Us> void update_history(u8 index, u8 horizon, const MoveList& list, u8 ply) {
    if constexpr (Us == WHITE) update_history_white(index, horizon, list, ply);
    else update_history_black(index, horizon, list, ply);
}

}  // namespace

u8 is_repetition(u8 ply) {
    const u64 key = key_path[ply];
    if (ply >= 4) {
        for (int k = ply - 4; k >= 0; k -= 2)
            if (key_path[k] == key) return 1;
        return 0;
    }
    for (int j = game_history_count + ply - 4; j >= 0; j -= 2)
        if (game_history[j] == key) return 1;
    return 0;
}

template <u8 Us>
int search(Board* bitboard, int alpha, int beta, u8 horizon, u8 ply, int last_move_type, u8 pv_node, u8 in_check,
           u8 null_in_line) {
    constexpr u8 Them = Us ^ 1;
    int best = Us == WHITE ? -SCORE_INFINITE : SCORE_INFINITE;
    u8 alpha_raised = 0, legal_found = 0, best_index = 0, raise_index = 0;
    const u64 key = bitboard->hash_key;
    const u8 child_ply = u8(ply + 1);
    // The side's own bound moves (alpha for White, beta for Black); the other one cuts off.
    int& own_bound = Us == WHITE ? alpha : beta;
    const int& cut_bound = Us == WHITE ? beta : alpha;

    // Only White nodes look at the stop flag and the input; their Black parents and
    // children are never more than one ply away, so a stop still cuts every line quickly.
    if constexpr (Us == WHITE) {
        if (stop_search == 1) return 0;
        poll_input();
    }

    if (ply >= horizon) return quiesce<Us>(bitboard, alpha, beta, ply, pv_node);

    if (is_repetition(ply) == 1) {
        if (pv_node) pv_record_leaf(ply, 0);
        return 0;
    }

    const int remaining = horizon - ply;
    if (!pv_node) {
        const int v = Us == WHITE ? transposition_table.look_hash_score_white(key, ply, horizon, alpha, beta)
                                  : transposition_table.look_hash_score_black(key, ply, horizon, alpha, beta);
        if (v != NO_HASH_SCORE) return v;
        // Close to the horizon, a material lead beyond the margin settles the node.
        if (remaining < 5 && in_check == 0) {
            const int margin = Us == WHITE ? cut_bound + static_margin[remaining] : cut_bound - static_margin[remaining];
            if (!better<Us>(margin, material_balance(bitboard))) {
                const int s = static_score(bitboard);
                if (!better<Us>(cut_bound, s)) return s;
            }
        }
    }

    {
        const int v = null_move<Us>(horizon, bitboard, alpha, beta, ply, last_move_type, pv_node, in_check,
                                    null_in_line, child_ply, key);
        if (v != NO_HASH_SCORE) return v;
    }

    MoveList list;
    generate_all_moves<Us>(list, bitboard);
    sort_captures(list);
    sort_quiets(list);
    killers_to_front(list, list.capture_count, killer_1[ply], killer_2[ply]);
    transposition_table.look_hash_move(list, key);

    PV_line line;
    for (u8 i = 0; i < list.move_count; ++i) {
        make_move<Us>(bitboard, list, i, ply);
        if (king_attacked<Us>(bitboard)) {
            unmake_move<Us>(bitboard, list, i, ply);
            continue;
        }
        ++nodes;
        legal_found = 1;

        // A checking move is searched one ply deeper, as long as the line stays within
        // the per-ply arrays.
        u8 child_horizon = horizon, child_check = 0;
        if (king_attacked<Them>(bitboard)) {
            child_check = 1;
            if (horizon + 1 <= MAX_PLY) child_horizon = u8(horizon + 1);
        }

        const Move m = list.moves[i];
        const int t = move_type(m);
        if (pv_node) path_move[ply] = m;
        hash_key_after_move(list, bitboard, Us, i, undo_records[ply]);
        key_path[child_ply] = bitboard->hash_key;

        int v;
        if (pv_node && i == 0) {
            v = search<Them>(bitboard, alpha, beta, child_horizon, child_ply, t, 1, child_check, null_in_line);
        } else {
            bool settled = false;
            if (i > 0 && t == MOVE_QUIET && child_check == 0 && m != killer_1[ply] && m != killer_2[ply] &&
                child_horizon - ply >= 3) {
                v = search<Them>(bitboard, null_alpha<Us>(alpha, beta), null_beta<Us>(alpha, beta),
                                 u8(child_horizon - 1), child_ply, t, 0, 0, null_in_line);
                settled = !better<Us>(v, own_bound);  // a reduced move that fails low stands
            }
            if (!settled) {
                v = search<Them>(bitboard, null_alpha<Us>(alpha, beta), null_beta<Us>(alpha, beta), child_horizon,
                                 child_ply, t, 0, child_check, null_in_line);
                if (pv_node && alpha < v && v < beta)
                    v = search<Them>(bitboard, alpha, beta, child_horizon, child_ply, t, 1, child_check, null_in_line);
            }
        }

        unmake_move<Us>(bitboard, list, i, ply);
        bitboard->hash_key = key;

        if (better<Us>(v, best)) {
            if (better<Us>(v, own_bound)) {
                if (!better<Us>(cut_bound, v)) {
                    if (t != MOVE_CAPTURE) {
                        update_killers(ply, i, list);
                        update_history<Us>(i, horizon, list, ply);
                    }
                    transposition_table.save_hash(horizon, list, i, key, v, SCORE_TYPE_CUT, ply);
                    return v;
                }
                own_bound = v;
                alpha_raised = 1;
                raise_index = i;
                if (pv_node) pv_save(line);
            }
            best = v;
            best_index = i;
        }
    }

    if (!legal_found) {
        best = king_attacked<Us>(bitboard) ? mated_score(Us, ply) : 0;
        if (pv_node) pv_record_leaf(ply, best);
        return best;
    }
    if (alpha_raised) {
        if (pv_node) pv_restore(line);
        transposition_table.save_hash(horizon, list, raise_index, key, own_bound, SCORE_TYPE_RAISED, ply);
    } else {
        transposition_table.save_hash(horizon, list, best_index, key, best, SCORE_TYPE_NOT_RAISED, ply);
    }
    return best;
}

template int search<WHITE>(Board*, int, int, u8, u8, int, u8, u8, u8);
template int search<BLACK>(Board*, int, int, u8, u8, int, u8, u8, u8);

int search_white(Board* bitboard, int alpha, int beta, u8 horizon, u8 ply, int last_move_type, u8 pv_node,
                 u8 in_check, u8 null_in_line) {
    return search<WHITE>(bitboard, alpha, beta, horizon, ply, last_move_type, pv_node, in_check, null_in_line);
}

int search_black(Board* bitboard, int alpha, int beta, u8 horizon, u8 ply, int last_move_type, u8 pv_node,
                 u8 in_check, u8 null_in_line) {
    return search<BLACK>(bitboard, alpha, beta, horizon, ply, last_move_type, pv_node, in_check, null_in_line);
}
