// SPDX-License-Identifier: GPL-3.0-or-later
// The "go" command: reads the limits, turns them into what the search may spend, advances
// the table's age and runs the search, which ends with "bestmove".
#pragma once

#include <string_view>

#include "search/time_manager.h"

class Engine;

void go_command(Engine& engine, std::string_view line);

// Each word is looked for at its first occurrence anywhere in the line, even inside a longer
// word. A depth whose low 8 bits are 255, or a clock of exactly -1000 ms, reads as not given:
// the values that once stood for "absent", kept so that such lines behave as they always did.
// The protocol's "movestogo", "nodes", "mate", "ponder" and "searchmoves" are not read: the
// clock rule assumes its own number of moves to go.
SearchLimits parse_go(std::string_view line);
