// SPDX-License-Identifier: GPL-3.0-or-later
// The search's look at the outside world. White inner nodes call poll_input at their entry;
// most calls only count, and every look_intervals.inner_nodes + 1 calls it looks at the
// waiting input (through the hooks' look_at_input) and at the clock.
#pragma once

#include "ground/types.h"

constexpr u16 POLL_INTERVAL = 50000;

// Between two input checks the deadline alone is looked at every this many calls: input
// checks can lie far apart in time, a clock reading is cheap.
constexpr u16 DEADLINE_CHECK_MASK = 63;
constexpr u16 QUIESCENCE_DEADLINE_CHECK_MASK = 1023;

// A capture-only search that has run this many nodes without coming back to an inner node
// looks at the input too, and again after each as many more. The input checks sit in White
// inner nodes only, and on a board of many queens one capture tree can run for minutes;
// no capture tree of an ordinary position comes near this size, so there a waiting "stop"
// is still read at the same inner node as ever.
constexpr u32 QUIESCENCE_LOOK_INTERVAL = 1u << 17;

// Once a look has found no input waiting, the input is looked at again whenever this long has
// passed since the last look, at the next clock reading between the checks (the inner nodes
// read the clock every DEADLINE_CHECK_MASK + 1 calls, the capture-only search every
// QUIESCENCE_DEADLINE_CHECK_MASK + 1 nodes). Input waiting since the search's start is read
// at the checks' own rhythm only, so a script that queues "stop" behind "go" cuts the search
// at the same node every time.
constexpr i64 LOOK_AFTER_MS = 20;

// How often the searches look at the input; a harness that runs many short searches looks
// sooner.
struct LookIntervals {
    u16 inner_nodes = POLL_INTERVAL;  // calls of poll_input between two looks, less one
    u32 capture_nodes = QUIESCENCE_LOOK_INTERVAL;
};

// The input checks' bookkeeping, new for each search.
struct PollState {
    u16 poll_counter = 0;        // calls of poll_input since the last look
    u16 quiescence_counter = 0;  // capture-search nodes, for the deadline checks
    u32 quiescence_run = 0;      // capture-search nodes since the last inner node
    // The capture-only search stands pat at every node: the deadline has passed, or one of
    // its own looks at the input found the search stopped.
    bool quiescence_stopped = false;
    i64 last_look = 0;           // the clock at the last look at the input (or the search's start)
    bool input_ran_dry = false;  // a look (or the search's start) found no input waiting
};

struct SearchContext;

// The input checks for the search about to start.
void start_polling(SearchContext& ctx);

void poll_input(SearchContext& ctx);

// Asked at every node of the capture-only search: true once it must stand pat, after the
// deadline or after a look of its own (see QUIESCENCE_LOOK_INTERVAL) found the search stopped.
bool quiescence_must_stop(SearchContext& ctx);

// Every inner node restarts the count of capture-search nodes in a row.
inline void note_inner_node(PollState& poll) { poll.quiescence_run = 0; }
