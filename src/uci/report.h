// SPDX-License-Identifier: GPL-3.0-or-later
// How moves are written in the reports.
#pragma once

#include "movegen/move_word.h"
#include "uci/move_text.h"

void write_move(Move m, MoveSuffix suffix);
