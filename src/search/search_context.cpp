// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/search_context.h"

void start_search(SearchContext& ctx, Game& game, Hash& table, SearchHooks& hooks, const TimeManager& time,
                  u64 root_key) {
    ctx.board = &game.board;
    ctx.keys = &game.keys;
    ctx.history = &game.history;
    ctx.table = &table;
    ctx.hooks = &hooks;
    ctx.time = time;
    ctx.state = SearchState{};
    ctx.result.reported_move = 0;
    for (int p = 0; p <= MAX_PLY; ++p) ctx.state.path[p].key = u64(p);
    ctx.state.path[0].key = root_key;
}
