// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/pv.h"

#include <algorithm>

#include "search/search_context.h"

namespace {

void copy_line(PV_line& to, const PV_line& from) {
    std::copy_n(from.move, from.length, to.move);
    to.score_move = from.score_move;
    to.length = from.length;
}

}  // namespace

void pv_save(const SearchContext& ctx, PV_line& local) { copy_line(local, ctx.result.line); }

void pv_restore(SearchContext& ctx, const PV_line& local) { copy_line(ctx.result.line, local); }

void pv_record_leaf(SearchContext& ctx, u8 ply, int score) {
    PV_line& line = ctx.result.line;
    for (int k = 0; k < ply; ++k) line.move[k] = ctx.state.path[k].move;
    line.score_move = score;
    line.length = ply;
}
