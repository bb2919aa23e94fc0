// SPDX-License-Identifier: GPL-3.0-or-later
// The search as "go" sees it: iterations of depth 1, 2, 3, ... until the depth limit, a
// mate score, "stop", the clock or the time rule ends them; each reported, then
// "bestmove". Checks along the way that the search left the board as it found it.
#pragma once

#include "board/game.h"
#include "hash/hash.h"
#include "search/search_context.h"
#include "search/search_hooks.h"
#include "search/time_manager.h"

// Searches the game's current position with the table, within what `time` allows, reporting
// through `hooks`. The context keeps what the search leaves behind.
void iterative_deepening(SearchContext& ctx, Game& game, Hash& table, SearchHooks& hooks, const TimeManager& time);

// The driver's checks, after each iteration and after the search.
void test_deepening(const Board* bitboard, int material_at_start, u64 key_at_start);
void test_after_search(const Board* bitboard, const RootResult& result, u64 key_at_start);
