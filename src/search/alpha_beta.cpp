#include "search/alpha_beta.h"

#include "move/legal_by_making.h"

#include "board/game_history.h"
#include "hash/hash.h"
#include "move/make_move.h"
#include "move/move_key.h"
#include "move/unmake_move.h"
#include "movegen/all_moves.h"
#include "movegen/king_check.h"
#include "movegen/legality.h"
#include "search/move_picker.h"
#include "search/ordering.h"
#include "search/poll.h"
#include "search/pv.h"
#include "search/quiesce.h"
#include "search/score.h"
#include "search/search_state.h"

namespace {

// Static cut-off: close to the horizon (remaining depth below STATIC_CUT_DEPTH) a material
// lead of static_margin[remaining] beyond the cut bound is trusted to hold, once the full
// static score agrees. Only remaining depths 1..4 ever read the table.
constexpr int STATIC_CUT_DEPTH = 5;
constexpr int static_margin[7] = {100, 200, 300, 400, 500, 600, 700};

// Null move: the pass is searched NULL_MOVE_REDUCTION plies shallower than the node. It is
// tried only beyond the first plies of the tree (absolute horizon above NULL_MOVE_MIN_HORIZON)
// and with at least NULL_MOVE_MIN_DEPTH plies left. Its cut-off is trusted at once with
// fewer than NULL_VERIFY_DEPTH plies left, and otherwise verified by the node's own search
// NULL_VERIFY_REDUCTION plies shallower.
constexpr int NULL_MOVE_REDUCTION = 3;
constexpr int NULL_MOVE_MIN_HORIZON = 3;
constexpr int NULL_MOVE_MIN_DEPTH = 2;
constexpr int NULL_VERIFY_DEPTH = 6;
constexpr int NULL_VERIFY_REDUCTION = 5;

// Hands the move to the other side, searches shallower with a null window, and verifies a
// cut-off far from the horizon. Returns the side's bound when the node may be cut,
// NO_HASH_SCORE otherwise.
template <u8 Us>
int null_move(u8 horizon, Board* bitboard, int alpha, int beta, u8 ply, int last_move_type, bool pv_node,
              bool in_check, bool null_in_line, u8 child_ply, u64 key) {
    constexpr u8 Them = Us ^ 1;
    const int remaining = horizon - ply;
    if (null_in_line || horizon <= NULL_MOVE_MIN_HORIZON ||
        remaining < NULL_MOVE_MIN_DEPTH || pv_node || last_move_type == MOVE_CAPTURE || in_check)
        return NO_HASH_SCORE;

    Board& b = *bitboard;
    const u8 yes = b.taking_passage_yes, x = b.taking_passage_x, y = b.taking_passage_y;
    const u64 saved_nodes = search_state.nodes;

    b.hash_key = key_after_pass(bitboard, key);
    path[child_ply].key = b.hash_key;
    b.colour_move = Them;
    b.taking_passage_yes = b.taking_passage_x = b.taking_passage_y = 0;

    const int v = search<Them>(bitboard, null_alpha<Us>(alpha, beta), null_beta<Us>(alpha, beta),
                               u8(horizon - NULL_MOVE_REDUCTION), child_ply, last_move_type, false, false, true);

    b.taking_passage_yes = yes;
    b.taking_passage_x = x;
    b.taking_passage_y = y;
    b.colour_move = Us;
    b.hash_key = key;
    search_state.nodes = saved_nodes;  // the nodes below a pass are not counted

    const int bound = Us == WHITE ? beta : alpha;
    if (better<Us>(bound, v)) return NO_HASH_SCORE;  // the pass did not cut
    if (remaining < NULL_VERIFY_DEPTH) return bound;
    // The verification is a null window at the bound that was cut: (beta - 1, beta) for
    // White, (alpha, alpha + 1) for Black. Outside the principal variation every window is
    // one point wide, so this is the node's own window.
    const u8 verify_horizon = u8(horizon - NULL_VERIFY_REDUCTION);
    const int w = Us == WHITE ? search<Us>(bitboard, beta - 1, beta, verify_horizon, ply, last_move_type, false, false, true)
                              : search<Us>(bitboard, alpha, alpha + 1, verify_horizon, ply, last_move_type, false, false, true);
    return better<Us>(bound, w) ? NO_HASH_SCORE : bound;
}

}  // namespace

// A position can come back with the same side to move at the earliest four plies later.
// From that ply on the path alone is searched; before it, the game's positions are.
constexpr int REPETITION_DISTANCE = 4;

bool is_repetition(u8 ply) {
    const u64 key = path[ply].key;
    if (ply >= REPETITION_DISTANCE) {
        for (int k = ply - REPETITION_DISTANCE; k >= 0; k -= 2)
            if (path[k].key == key) return true;
        return false;
    }
    for (int j = game_history_count + ply - REPETITION_DISTANCE; j >= 0; j -= 2)
        if (game_history[j] == key) return true;
    return false;
}

template <u8 Us>
int search(Board* bitboard, int alpha, int beta, u8 horizon, u8 ply, int last_move_type, bool pv_node, bool in_check,
           bool null_in_line) {
    constexpr u8 Them = Us ^ 1;
    int best = Us == WHITE ? -SCORE_INFINITE : SCORE_INFINITE;
    bool alpha_raised = false, legal_found = false;
    Move best_move = 0, raise_move = 0;
    const u64 key = bitboard->hash_key;
    const u8 child_ply = u8(ply + 1);
    PlyState& here = path[ply];
    // The side's own bound moves (alpha for White, beta for Black); the other one cuts off.
    int& own_bound = Us == WHITE ? alpha : beta;
    const int& cut_bound = Us == WHITE ? beta : alpha;

    note_inner_node();
    // Only White nodes look at the stop flag and the input; their Black parents and
    // children are never more than one ply away, so a stop still cuts every line quickly.
    if constexpr (Us == WHITE) {
        if (search_state.stop_search) return 0;
        poll_input();
    }

    if (ply >= horizon) return quiesce<Us>(bitboard, alpha, beta, ply, pv_node);
    ++search_state.raw_nodes;

    if (is_repetition(ply)) {
        if (pv_node) pv_record_leaf(ply, 0);
        return 0;
    }

    const int remaining = horizon - ply;
    if (!pv_node) {
        const int v = transposition_table.look_hash_score<Us>(key, ply, horizon, alpha, beta);
        if (v != NO_HASH_SCORE) return v;
        if (remaining < STATIC_CUT_DEPTH && !in_check) {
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
    generate_all_moves<Us>(list, bitboard, ordering.history[Us]);
    MovePicker picker(list, transposition_table.hash_move(key), here.killer_1, here.killer_2);

    PV_line line;
    const KingSafety safety = king_safety<Us>(bitboard);
    u8 i = 0;  // the move's place in the node's order, illegal moves counted
    for (Move m; (m = picker.next()) != 0; ++i) {
        if (!is_legal<Us>(bitboard, safety, m, [&] { return legal_by_making<Us>(bitboard, m, here.undo); })) continue;
        make_move<Us>(bitboard, m, here.undo);
        ++search_state.nodes;
        legal_found = true;

        // A checking move is searched one ply deeper, as long as the line stays within
        // the per-ply records.
        u8 child_horizon = horizon;
        bool child_check = false;
        if (king_attacked<Them>(bitboard)) {
            child_check = true;
            if (horizon + 1 <= MAX_PLY) child_horizon = u8(horizon + 1);
        }

        const int t = move_type(m);
        if (pv_node) here.move = m;
        hash_key_after_move<Us>(bitboard, m, here.undo);
        // A child short of its horizon probes the table soon.
        if (child_horizon > child_ply) transposition_table.prefetch(bitboard->hash_key);
        path[child_ply].key = bitboard->hash_key;

        int v;
        if (pv_node && i == 0) {
            v = search<Them>(bitboard, alpha, beta, child_horizon, child_ply, t, true, child_check, null_in_line);
        } else {
            bool settled = false;
            if (i > 0 && t == MOVE_QUIET && !child_check && m != here.killer_1 && m != here.killer_2 &&
                child_horizon - ply >= LATE_MOVE_MIN_DEPTH) {
                v = search<Them>(bitboard, null_alpha<Us>(alpha, beta), null_beta<Us>(alpha, beta),
                                 u8(child_horizon - 1), child_ply, t, false, false, null_in_line);
                settled = !better<Us>(v, own_bound);  // a reduced move that fails low stands
            }
            if (!settled) {
                v = search<Them>(bitboard, null_alpha<Us>(alpha, beta), null_beta<Us>(alpha, beta), child_horizon,
                                 child_ply, t, false, child_check, null_in_line);
                if (pv_node && alpha < v && v < beta)
                    v = search<Them>(bitboard, alpha, beta, child_horizon, child_ply, t, true, child_check,
                                     null_in_line);
            }
        }

        unmake_move<Us>(bitboard, m, here.undo);
        bitboard->hash_key = key;

        if (better<Us>(v, best)) {
            if (better<Us>(v, own_bound)) {
                if (!better<Us>(cut_bound, v)) {
                    if (t != MOVE_CAPTURE) {
                        update_killers(here, m);
                        update_history<Us>(m, horizon, ply);
                    }
                    transposition_table.save_hash(horizon, m, key, v, SCORE_TYPE_CUT, ply);
                    return v;
                }
                own_bound = v;
                alpha_raised = true;
                raise_move = m;
                if (pv_node) pv_save(line);
            }
            best = v;
            best_move = m;
        }
    }

    if (!legal_found) {
        best = king_attacked<Us>(bitboard) ? mated_score(Us, ply) : 0;
        if (pv_node) pv_record_leaf(ply, best);
        return best;
    }
    if (alpha_raised) {
        if (pv_node) pv_restore(line);
        transposition_table.save_hash(horizon, raise_move, key, own_bound, SCORE_TYPE_RAISED, ply);
    } else {
        transposition_table.save_hash(horizon, best_move, key, best, SCORE_TYPE_NOT_RAISED, ply);
    }
    return best;
}

template int search<WHITE>(Board*, int, int, u8, u8, int, bool, bool, bool);
template int search<BLACK>(Board*, int, int, u8, u8, int, bool, bool, bool);
