// The state of one search, in three process-wide records allocated once: a stack of per-ply
// entries along the current path, the search's counters and flags, and the move-ordering
// tables. A new search starts them with a few assignments (start_search_state).
#pragma once

#include <array>

#include "board/board.h"
#include "move/undo.h"
#include "movegen/move_word.h"
#include "movegen/quiets.h"

// The per-ply records hold plies 0..MAX_PLY; no line of the search goes deeper.
constexpr int MAX_PLY = 100;

// The search never runs past this clock reading; NO_DEADLINE: no such limit.
constexpr i64 NO_DEADLINE = INT64_MAX;

// One ply of the current path.
struct PlyState {
    u64 key;           // key of the position at this ply; [0] is the root (repetition test)
    Move move;         // the move played here; kept by the root and principal-variation nodes
    Move killer_1;     // the newest quiet move that cut off at this ply
    Move killer_2;     // the one before it
    UndoRecord undo;   // what make move saved for the move played here
};

struct SearchState {
    u64 nodes = 0;       // legal moves made in inner nodes during the current iteration
    u64 nodes_root = 0;  // legal root moves made during the current iteration
    // Every position the whole search entered, root, inner, capture-only and below a pass,
    // re-searches included: a count to compare with engines that count every node. The
    // reports never show it.
    u64 raw_nodes = 0;
    bool stop_search = false;       // abandon the search: "stop", the end of input, the clock

    // The clock, read at the input checks and after each iteration (milliseconds).
    u16 poll_counter = 0;
    i64 iteration_start = 0;  // the clock at the start of the current iteration
    i64 clock_now = 0;        // the last reading
    double time_limit = 0;    // seconds one iteration may run; <= 0: no limit
    i64 deadline = NO_DEADLINE;
    // The capture-only search stands pat at every node: the deadline has passed, or one of
    // its own looks at the input found the search stopped.
    bool quiescence_stopped = false;
    u16 quiescence_counter = 0;  // capture-search nodes, for the deadline checks
    u32 quiescence_run = 0;      // capture-search nodes since the last inner node
    i64 last_look = 0;           // the clock at the last look at the input (or the search's start)
    bool input_ran_dry = false;  // a look (or the search's start) found no input waiting
};

// The ordering tables that live for one whole search: history counters by
// [colour][piece code][to-square], which the quiet-move generators copy into the scores.
struct OrderingTables {
    std::array<QuietScores, 2> history{};
};

extern std::array<PlyState, MAX_PLY + 1> path;
extern SearchState search_state;
extern OrderingTables ordering;

// A new search: counters, flags and clock readings cleared, killers and history cleared, and
// the path's keys set to 0, 1, 2, ... with the root's key at ply 0. The undo records and the
// path's moves keep their bytes (each is written before it is read).
void start_search_state(u64 root_key, i64 deadline);
