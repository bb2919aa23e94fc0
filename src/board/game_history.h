// SPDX-License-Identifier: GPL-3.0-or-later
// The keys of the game's positions as the last "position" command set them up: entry 0 the
// position of its FEN text, entry k the position after its k-th move. Repetition detection
// looks back into it from the first plies of a search, and the clock rule counts its moves.
#pragma once

#include "ground/types.h"

constexpr int GAME_HISTORY_SIZE = 1000;

struct GameHistory {
    u64 keys[GAME_HISTORY_SIZE] = {};
    u16 count = 0;  // keys[count] is the current position

    // A new game from the position with this key. Unused entries hold their own index.
    void start(u64 key);

    // The position after the next move. The history holds the start and 999 moves; later
    // moves are played but not recorded.
    void record(u64 key);
};
