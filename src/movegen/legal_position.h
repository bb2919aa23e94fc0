// SPDX-License-Identifier: GPL-3.0-or-later
// A FEN text held to the rules of a legal position, for a command that must not guess: the
// engine's own reader (board/fen.h) sets up whatever fits and goes on.
#pragma once

#include <string>
#include <string_view>

#include "board/board.h"

// Sets up `board` (with its material sums, as a search sets them) from `fen` when it is a
// legal position: 8 ranks of 8 squares, one king a side, no pawn on the first or last rank,
// no more pawns and pieces than a side can have, a side to move, castling rights whose king
// and rook stand at home, an en-passant square behind a pawn that has just moved two squares,
// the side not to move not in check, and counters (if given) that are numbers. Returns an
// empty text then, or what is wrong in a few words, leaving `board` undefined.
// Needs init_attack_tables() to have run.
std::string set_up_legal_position(Board& board, std::string_view fen);
