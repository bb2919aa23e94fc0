// The search as "go" sees it: iterations of depth 1, 2, 3, ... until the depth limit, a
// mate score, "stop", the clock or the time rule ends them; each reported, then
// "bestmove". Checks along the way that the search left the board as it found it.
#pragma once

#include <optional>

#include "board/board.h"
#include "search/search_io.h"

// No iteration beyond this depth, whatever the limit.
constexpr u8 MAX_ITERATION_DEPTH = 50;

// An iteration may run this many times the budget before the input checks abandon it.
constexpr double ITERATION_LIMIT_FACTOR = 15.0;

// No iteration starts after one of at least this depth took longer than the budget.
constexpr u8 BUDGET_MIN_DEPTH = 4;

// What a search may spend, worked out from the "go" command's limits.
struct SearchPlan {
    u8 depth = 0;                  // iterations 1..depth; 0 runs none
    std::optional<double> budget;  // seconds; none: no time rule
    i64 deadline;                  // a clock reading (ms) never to be passed; NO_DEADLINE: none
};

void iterative_deepening(Board* bitboard, const SearchPlan& plan, const SearchIo& io);

// The driver's checks, after each iteration and after the search.
void test_deepening(const Board* bitboard, int material_at_start, u64 key_at_start);
void test_after_search(const Board* bitboard, u64 key_at_start);
