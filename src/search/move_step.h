// SPDX-License-Identifier: GPL-3.0-or-later
// The step every node takes for each of its legal moves, the root's included: the move is
// made and counted, extended when it gives check, keyed, searched, and taken back.
#pragma once

#include "hash/hash.h"
#include "move/make_move.h"
#include "move/move_key.h"
#include "move/unmake_move.h"
#include "movegen/king_check.h"
#include "search/alpha_beta.h"
#include "search/score.h"
#include "search/search_context.h"

// A search window in White's sense.
struct Window {
    int alpha;
    int beta;
};

// Searches the legal move m of `node` and returns the child's score (White's point of
// view). `first`: m is the node's first move in its order (illegal ones counted), which a
// principal-variation node searches with the full window at once. Any other move is searched
// with a null window at the node's own bound, first one ply shallower when it is late and
// quiet, and again with the full window when a principal-variation node finds it inside.
// `key` is the node's key, put back after the move; `counter` counts the move (the root's
// moves are counted apart from the inner nodes').
template <u8 Us>
inline int search_move(SearchContext& ctx, const Node& node, const Window window, const Move m, const bool first,
                       const u64 key, u64& counter) {
    constexpr u8 Them = Us ^ 1;
    Board* const bitboard = ctx.board;
    SearchState& s = ctx.state;
    PlyState& here = s.path[node.ply];
    const u8 child_ply = u8(node.ply + 1);

    make_move<Us>(bitboard, m, here.undo);
    ++counter;

    // A checking move is searched one ply deeper, as long as the line stays within the
    // per-ply records.
    Node child{.horizon = node.horizon,
               .ply = child_ply,
               .last_move_type = u8(move_type(m)),
               .null_in_line = node.null_in_line};
    if (king_attacked<Them>(bitboard)) {
        child.in_check = true;
        if (node.horizon + 1 <= MAX_PLY) child.horizon = u8(node.horizon + 1);
    }

    if (node.pv) here.move = m;
    // A child at its horizon goes straight to the capture search, which reads no key: only a
    // child short of it is keyed, and it probes the table soon.
    if (child.horizon > child_ply) {
        hash_key_after_move<Us>(*ctx.keys, bitboard, m, here.undo);
        ctx.table->prefetch(bitboard->hash_key);
        s.path[child_ply].key = bitboard->hash_key;
    }

    const Window narrow{null_alpha<Us>(window.alpha, window.beta), null_beta<Us>(window.alpha, window.beta)};
    const int own_bound = Us == WHITE ? window.alpha : window.beta;
    int v;
    if (node.pv && first) {
        child.pv = true;
        v = search<Them>(ctx, window.alpha, window.beta, child);
    } else {
        bool settled = false;
        // The root's killers are always empty: only inner nodes record killers.
        if (!first && child.last_move_type == MOVE_QUIET && !child.in_check && m != here.killer_1 &&
            m != here.killer_2 && child.horizon - node.ply >= LATE_MOVE_MIN_DEPTH) {
            Node reduced = child;
            reduced.horizon = u8(child.horizon - 1);
            v = search<Them>(ctx, narrow.alpha, narrow.beta, reduced);
            settled = !better<Us>(v, own_bound);  // a reduced move that fails low stands
        }
        if (!settled) {
            v = search<Them>(ctx, narrow.alpha, narrow.beta, child);
            if (node.pv && window.alpha < v && v < window.beta) {
                child.pv = true;
                v = search<Them>(ctx, window.alpha, window.beta, child);
            }
        }
    }

    unmake_move<Us>(bitboard, m, here.undo);
    bitboard->hash_key = key;
    return v;
}
