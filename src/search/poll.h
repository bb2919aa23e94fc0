// The search's look at the outside world. White inner nodes call poll_input at their entry;
// most calls only count, and every POLL_INTERVAL + 1 calls it looks at the waiting input
// (through the program's look_at_input) and at the clock.
#pragma once

#include "ground/types.h"
#include "search/search_io.h"

constexpr u16 POLL_INTERVAL = 50000;

// How many calls pass before a look; a harness that runs many short searches looks sooner.
extern u16 poll_interval;

// Time kept in hand before the deadline for winding the search down and writing "bestmove".
constexpr i64 DEADLINE_MARGIN_MS = 15;
// Between two input checks the deadline alone is looked at every this many calls: input
// checks can lie far apart in time, a clock reading is cheap.
constexpr u16 DEADLINE_CHECK_MASK = 63;
constexpr u16 QUIESCENCE_DEADLINE_CHECK_MASK = 1023;

// The program's side of the input checks for the search about to start.
void start_polling(const SearchIo& io);

void poll_input();

// The capture-only search never polls, and on a board of many heavy pieces one of its trees
// can run for seconds: it asks this at every node so that the deadline holds there too.
bool quiescence_out_of_time();

// Seconds from iteration_start to clock_now, never below 0.01.
double elapsed_seconds();

// True when a moment `now` leaves less than the margin before the search deadline.
bool deadline_passed(i64 now);
