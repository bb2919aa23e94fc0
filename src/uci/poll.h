// The search's look at the outside world: every POLL_INTERVAL + 1 calls, a non-blocking
// test of standard input ("stop", "quit", "isready") and of the clock.
#pragma once

#include <cstdint>

#include "board/bitboard.h"
#include "ground/line_reader.h"

constexpr u16 POLL_INTERVAL = 50000;

extern u16 poll_counter;
extern std::int64_t iteration_start;  // clock at the start of the current iteration, ms
extern std::int64_t clock_now;        // the last clock reading, ms
extern double time_limit;             // seconds one iteration may run; <= 0: no limit

// A clock reading the search never runs past; it keeps the engine from losing on time
// whatever the budget rules say. NO_DEADLINE: none.
constexpr std::int64_t NO_DEADLINE = INT64_MAX;
extern std::int64_t search_deadline;
// Time kept in hand for winding the search down and writing "bestmove".
constexpr std::int64_t DEADLINE_MARGIN_MS = 15;
// Between two input checks the deadline alone is looked at every this many calls: input
// checks can lie far apart in time, a clock reading is cheap.
constexpr u16 DEADLINE_CHECK_MASK = 63;
constexpr u16 QUIESCENCE_DEADLINE_CHECK_MASK = 1023;

// Set once the deadline has passed; from then on the capture-only search stops working too.
extern bool out_of_time;

// Watches `deadline` (or NO_DEADLINE) during the search about to start.
void start_deadline_watch(std::int64_t deadline);

// The capture-only search never polls, and on a board of many heavy pieces one of its trees
// can run for seconds: it asks this at every node so that the deadline holds there too.
bool quiescence_deadline_check();
inline bool quiescence_out_of_time() { return search_deadline != NO_DEADLINE && quiescence_deadline_check(); }

// Called at the entry of every White inner node.
void poll_input();

// Seconds from iteration_start to clock_now, never below 0.01.
double elapsed_seconds();

// True when a moment `now` leaves less than the margin before the search deadline.
bool deadline_passed(std::int64_t now);
