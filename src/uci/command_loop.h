// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's idle-time spine: reads one command line at a time and runs its handler.
#pragma once

#include <string_view>

#include "ground/types.h"

// Builds the attack tables, then reads lines and dispatches them to one engine until the
// input ends (returns 0).
int command_loop();

// The start-up work of the command loop, for programs that run an engine themselves: the
// attack tables built and the evaluation's caches laid out, once.
void init_engine_tables();

// The size asked for by "... Hash value N", as its low 16 bits; 0 when the line gives none.
u16 parse_hash_value(std::string_view line);
