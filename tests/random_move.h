// SPDX-License-Identifier: GPL-3.0-or-later
// The step of the tests' random games: one of the given moves, drawn at random, played on the
// tests' board. The games only go forward, so the undo record is not kept.
#pragma once

#include <random>

#include "board_fixture.h"
#include "move/make_move.h"

inline void play_random_move(std::mt19937& random, const Move* moves, int count) {
    UndoRecord undo;
    const Move m = moves[random() % count];
    if (board.colour_move == WHITE)
        make_move<WHITE>(&board, m, undo);
    else
        make_move<BLACK>(&board, m, undo);
}
