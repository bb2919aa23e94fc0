// SPDX-License-Identifier: GPL-3.0-or-later
// Sets up a board record from a "position fen ..." line.
#pragma once

#include <string_view>

#include "board/board.h"

// The initial position, read exactly as if the interface had sent this line.
inline constexpr std::string_view START_POSITION_LINE =
    "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 ";

// The FEN text starts right after "position fen ".
constexpr std::size_t FEN_START_INDEX = 13;

// Clears the board and reads placement, side, castling and en-passant fields from the line;
// stops quietly at the end of the line. Pieces that would land off the board (or a pawn on
// its own promotion rank) are not placed, and one "WARNING ! fen error" line says so. A
// castling right is kept only while its king and rook stand on their home squares.
// Sets neither hash_key nor the material sums.
void read_fen(Board* bitboard, std::string_view line);
