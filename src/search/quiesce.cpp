// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/quiesce.h"

#include "move/make_move.h"
#include "move/unmake_move.h"
#include "movegen/captures.h"
#include "search/move_picker.h"
#include "search/poll.h"
#include "search/pv.h"
#include "search/score.h"
#include "search/search_context.h"

namespace {

// Delta hiding: when the stand-pat lies this far behind the side's bound, captures of these
// piece classes (cumulatively) cannot catch up, so the generator never sees them.
struct DeltaStep {
    int margin;
    int first_code;
    int last_code;
};
constexpr DeltaStep delta_steps[] = {
    {300, PIECE_PAWN, PIECE_PAWN},
    {625, PIECE_KNIGHT, PIECE_BISHOP},
    {800, PIECE_ROOK, PIECE_ROOK},
    {1275, PIECE_QUEEN, PIECE_QUEEN},
};

}  // namespace

template <u8 Us>
int quiesce(SearchContext& ctx, int alpha, int beta, u8 ply, bool pv_node) {
    constexpr u8 Them = Us ^ 1;
    Board* const bitboard = ctx.board;
    // The side's own bound moves (alpha for White, beta for Black); the other one cuts off.
    int& own_bound = Us == WHITE ? alpha : beta;
    const int& cut_bound = Us == WHITE ? beta : alpha;

    ++ctx.state.raw_nodes;
    const int stand = static_score(bitboard);
    // The per-ply records end at MAX_PLY: a line this long is scored where it stands, and so
    // is every position once the capture search must stop.
    if (ply >= MAX_PLY || quiescence_must_stop(ctx)) {
        if (pv_node && alpha < stand && stand < beta) pv_record_leaf(ctx, ply, stand);
        return stand;
    }

    bool alpha_raised = false;
    Bitboard& targets = occupancy_of<Them>(*bitboard);
    const Bitboard saved_targets = targets;

    if (better<Us>(stand, own_bound)) {
        if (!better<Us>(cut_bound, stand)) return stand;
        own_bound = stand;
        alpha_raised = true;
    }
    int best = stand;

    const auto& their_pieces = pieces_of<Them>(*bitboard);
    for (const DeltaStep& step : delta_steps) {
        const int reach = Us == WHITE ? stand + step.margin : stand - step.margin;
        if (!better<Us>(own_bound, reach)) break;
        for (int code = step.first_code; code <= step.last_code; ++code) targets ^= their_pieces[code];
        best = reach;
    }

    MoveList list;
    generate_captures<Us>(list, bitboard);
    targets = saved_targets;
    MovePicker picker(list, 0, 0, 0);

    PV_line line;
    PlyState& here = ctx.state.path[ply];
    for (Move m; (m = picker.next()) != 0;) {
        make_move<Us>(bitboard, m, here.undo);
        if (pv_node) here.move = m;
        if (move_captured(m) == PIECE_KING) {
            const int v = mated_score(Them, ply);
            unmake_move<Us>(bitboard, m, here.undo);
            if (pv_node) pv_record_leaf(ctx, ply, v);  // the king capture itself is not part of the line
            return v;
        }
        const int v = quiesce<Them>(ctx, alpha, beta, u8(ply + 1), pv_node);
        unmake_move<Us>(bitboard, m, here.undo);
        if (better<Us>(v, best)) {
            if (better<Us>(v, own_bound)) {
                if (!better<Us>(cut_bound, v)) return v;
                own_bound = v;
                if (pv_node) pv_save(ctx, line);
                alpha_raised = true;
            }
            best = v;
        }
    }

    if (alpha_raised && pv_node) {
        if (best == stand)
            pv_record_leaf(ctx, ply, stand);
        else
            pv_restore(ctx, line);
    }
    return best;
}

template int quiesce<WHITE>(SearchContext&, int, int, u8, bool);
template int quiesce<BLACK>(SearchContext&, int, int, u8, bool);
