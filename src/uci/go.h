// The "go" command: reads the limits, turns them into a depth limit and a time budget,
// advances the table's age and runs the search, which ends with "bestmove".
#pragma once

#include <string_view>

#include "board/bitboard.h"

// The limits of the last "go"; -1.0 and 255 mean "not given".
extern double go_wtime, go_btime, go_winc, go_binc, go_movetime;  // seconds
extern u8 go_depth, go_movestogo, go_infinite;

void go_command(std::string_view line);

void parse_go(std::string_view line);
// Ends the process when the line gives no usable limit.
void check_go();
void allocate_time(u8* search_depth, double* time_budget);
