// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/alpha_beta.h"

#include "hash/hash.h"
#include "move/legal_by_making.h"
#include "move/move_key.h"
#include "movegen/all_moves.h"
#include "movegen/king_check.h"
#include "movegen/legality.h"
#include "search/move_picker.h"
#include "search/move_step.h"
#include "search/ordering.h"
#include "search/poll.h"
#include "search/pv.h"
#include "search/quiesce.h"
#include "search/score.h"
#include "search/search_context.h"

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
// NO_HASH_SCORE otherwise. `key` is the node's key.
template <u8 Us>
int null_move(SearchContext& ctx, int alpha, int beta, const Node& node, u64 key) {
    constexpr u8 Them = Us ^ 1;
    const int remaining = node.horizon - node.ply;
    if (node.null_in_line || node.horizon <= NULL_MOVE_MIN_HORIZON || remaining < NULL_MOVE_MIN_DEPTH || node.pv ||
        node.last_move_type == MOVE_CAPTURE || node.in_check)
        return NO_HASH_SCORE;

    Board& b = *ctx.board;
    SearchState& s = ctx.state;
    const u8 yes = b.taking_passage_yes, x = b.taking_passage_x, y = b.taking_passage_y;
    const u64 saved_nodes = s.nodes;
    const u8 child_ply = u8(node.ply + 1);

    b.hash_key = key_after_pass(&b, key);
    s.path[child_ply].key = b.hash_key;
    b.colour_move = Them;
    b.taking_passage_yes = b.taking_passage_x = b.taking_passage_y = 0;

    // Below the pass the line keeps the node's own last move type.
    const Node passed{.horizon = u8(node.horizon - NULL_MOVE_REDUCTION),
                      .ply = child_ply,
                      .last_move_type = node.last_move_type,
                      .null_in_line = true};
    const int v = search<Them>(ctx, null_alpha<Us>(alpha, beta), null_beta<Us>(alpha, beta), passed);

    b.taking_passage_yes = yes;
    b.taking_passage_x = x;
    b.taking_passage_y = y;
    b.colour_move = Us;
    b.hash_key = key;
    s.nodes = saved_nodes;  // the nodes below a pass are not counted

    const int bound = Us == WHITE ? beta : alpha;
    if (better<Us>(bound, v)) return NO_HASH_SCORE;  // the pass did not cut
    if (remaining < NULL_VERIFY_DEPTH) return bound;
    // The verification is a null window at the bound that was cut: (beta - 1, beta) for
    // White, (alpha, alpha + 1) for Black. Outside the principal variation every window is
    // one point wide, so this is the node's own window.
    const Node verify{.horizon = u8(node.horizon - NULL_VERIFY_REDUCTION),
                      .ply = node.ply,
                      .last_move_type = node.last_move_type,
                      .null_in_line = true};
    const int w = Us == WHITE ? search<Us>(ctx, beta - 1, beta, verify) : search<Us>(ctx, alpha, alpha + 1, verify);
    return better<Us>(bound, w) ? NO_HASH_SCORE : bound;
}

}  // namespace

// A position can come back with the same side to move at the earliest four plies later.
// From that ply on the path alone is searched; before it, the game's positions are.
constexpr int REPETITION_DISTANCE = 4;

bool is_repetition(const SearchContext& ctx, u8 ply) {
    const auto& path = ctx.state.path;
    const u64 key = path[ply].key;
    if (ply >= REPETITION_DISTANCE) {
        for (int k = ply - REPETITION_DISTANCE; k >= 0; k -= 2)
            if (path[k].key == key) return true;
        return false;
    }
    const GameHistory& game = *ctx.history;
    for (int j = game.count + ply - REPETITION_DISTANCE; j >= 0; j -= 2)
        if (game.keys[j] == key) return true;
    return false;
}

template <u8 Us>
int search(SearchContext& ctx, int alpha, int beta, const Node node) {
    Board* const bitboard = ctx.board;
    SearchState& s = ctx.state;
    int best = Us == WHITE ? -SCORE_INFINITE : SCORE_INFINITE;
    bool alpha_raised = false, legal_found = false;
    Move best_move = 0, raise_move = 0;
    const u64 key = bitboard->hash_key;
    const u8 ply = node.ply, horizon = node.horizon;
    PlyState& here = s.path[ply];
    // The side's own bound moves (alpha for White, beta for Black); the other one cuts off.
    int& own_bound = Us == WHITE ? alpha : beta;
    const int& cut_bound = Us == WHITE ? beta : alpha;

    note_inner_node(s.poll);
    // Only White nodes look at the stop flag and the input; their Black parents and
    // children are never more than one ply away, so a stop still cuts every line quickly.
    if constexpr (Us == WHITE) {
        if (s.stop) return 0;
        poll_input(ctx);
    }

    if (ply >= horizon) return quiesce<Us>(ctx, alpha, beta, ply, node.pv);
    ++s.raw_nodes;

    if (is_repetition(ctx, ply)) {
        if (node.pv) pv_record_leaf(ctx, ply, 0);
        return 0;
    }

    const int remaining = horizon - ply;
    if (!node.pv) {
        const int v = ctx.table->look_hash_score<Us>(key, ply, horizon, alpha, beta);
        if (v != NO_HASH_SCORE) return v;
        if (remaining < STATIC_CUT_DEPTH && !node.in_check) {
            const int margin =
                Us == WHITE ? cut_bound + static_margin[remaining] : cut_bound - static_margin[remaining];
            if (!better<Us>(margin, material_balance(bitboard))) {
                const int v = static_score(bitboard);
                if (!better<Us>(cut_bound, v)) return v;
            }
        }
    }

    {
        const int v = null_move<Us>(ctx, alpha, beta, node, key);
        if (v != NO_HASH_SCORE) return v;
    }

    MoveList list;
    generate_all_moves<Us>(list, bitboard, s.ordering.history[Us]);
    MovePicker picker(list, ctx.table->hash_move(key), here.killer_1, here.killer_2);

    PV_line line;
    const KingSafety safety = king_safety<Us>(bitboard);
    u8 i = 0;  // the move's place in the node's order, illegal moves counted
    for (Move m; (m = picker.next()) != 0; ++i) {
        if (!is_legal<Us>(bitboard, safety, m, [&] { return legal_by_making<Us>(bitboard, m, here.undo); })) continue;
        legal_found = true;
        const int v = search_move<Us>(ctx, node, {alpha, beta}, m, i == 0, key, s.nodes);

        if (better<Us>(v, best)) {
            if (better<Us>(v, own_bound)) {
                if (!better<Us>(cut_bound, v)) {
                    if (move_type(m) != MOVE_CAPTURE) {
                        update_killers(here, m);
                        update_history<Us>(s.ordering, m, horizon, ply);
                    }
                    ctx.table->save_hash(horizon, m, key, v, SCORE_TYPE_CUT, ply);
                    return v;
                }
                own_bound = v;
                alpha_raised = true;
                raise_move = m;
                if (node.pv) pv_save(ctx, line);
            }
            best = v;
            best_move = m;
        }
    }

    if (!legal_found) {
        best = king_attacked<Us>(bitboard) ? mated_score(Us, ply) : 0;
        if (node.pv) pv_record_leaf(ctx, ply, best);
        return best;
    }
    if (alpha_raised) {
        if (node.pv) pv_restore(ctx, line);
        ctx.table->save_hash(horizon, raise_move, key, own_bound, SCORE_TYPE_RAISED, ply);
    } else {
        ctx.table->save_hash(horizon, best_move, key, best, SCORE_TYPE_NOT_RAISED, ply);
    }
    return best;
}

template int search<WHITE>(SearchContext&, int, int, Node);
template int search<BLACK>(SearchContext&, int, int, Node);
