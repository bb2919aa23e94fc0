// SPDX-License-Identifier: GPL-3.0-or-later
// Moves in the protocol's coordinate notation: from-square, to-square, and a suffix that
// depends on where the move is written.
#pragma once

#include <string>

#include "movegen/move_word.h"

enum class MoveSuffix {
    none,               // squares only ("info currmove")
    promotion,          // "e7e8q" ("bestmove", iteration lines)
    promotion_or_blank  // quiet moves, captures and castling get a blank (root-move lines)
};

std::string move_text(Move m, MoveSuffix suffix = MoveSuffix::promotion);
