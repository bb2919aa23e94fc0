// SPDX-License-Identifier: GPL-3.0-or-later
// The "position" command: sets up the FEN text (or the initial position) on the game's board,
// plays the listed moves and records the key of every position of the game for repetition
// detection.
#pragma once

#include <string_view>

#include "board/game.h"

void position_command(Game& game, std::string_view line);

// move_text: byte 0 a blank, bytes 1..4 from-file, from-rank, to-file, to-rank, byte 5 the
// promotion letter or 0. Plays the first generated move that matches, without a legality
// test; writes "WARNING ! moves error" when nothing matches.
void apply_move_text(Board& board, const char (&move_text)[6]);
