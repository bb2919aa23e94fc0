// The "go" command: reads the limits, turns them into what the search may spend, advances
// the table's age and runs the search, which ends with "bestmove".
#pragma once

#include <optional>
#include <string_view>

#include "ground/types.h"
#include "search/iterative_deepening.h"

// The limits a "go" line gives; a word the line lacks is left empty. Clock values are in
// seconds. The protocol's "movestogo", "nodes", "mate", "ponder" and "searchmoves" are not
// read: the clock rule assumes its own number of moves to go.
struct GoLimits {
    std::optional<double> wtime, btime, movetime;
    double winc = 0, binc = 0;
    std::optional<u8> depth;      // the low 8 bits of the number
    bool infinite = false;
};

void go_command(std::string_view line);

// The input checks and reports of the searches "go" runs. A harness that runs sessions in
// one process may put its own in.
extern SearchIo go_search_io;

// Each word is looked for at its first occurrence anywhere in the line, even inside a longer
// word. A depth whose low 8 bits are 255, or a clock of exactly -1000 ms, reads as not given:
// the values that once stood for "absent", kept so that such lines behave as they always did.
GoLimits parse_go(std::string_view line);

// Ends the engine when the limits hold no depth, move time, clock or "infinite".
void check_go(const GoLimits& limits);

// The depth limit, the time budget and the hard deadline, by the first rule that applies:
// a depth limit (no clock rule at all), "infinite", a move time, the mover's clock spread
// over the moves left. `colour` moves; `moves_played` counts the game's moves so far;
// `arrived` is the clock when "go" came in.
SearchPlan allocate_time(const GoLimits& limits, u8 colour, int moves_played, i64 arrived);
