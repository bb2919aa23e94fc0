// The search as "go" sees it: iterations of depth 1, 2, 3, ... until the depth limit, a
// mate score, "stop", the clock or the time rule ends them; each reported, then
// "bestmove". Checks along the way that the search left the board as it found it.
#pragma once

#include "board/bitboard.h"

constexpr u8 MAX_ITERATION_DEPTH = 50;

// time_budget in seconds; -1.0 switches the time rules off.
void iterative_deepening(u8* search_depth, double* time_budget);

void Test_Deepening(int material_at_start, u64 key_at_start);
void test_after_search(u64 key_at_start);
