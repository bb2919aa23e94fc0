// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/game_history.h"

// Refills the key list for a new game, then appends keys until entry 999 is used.
void GameHistory::start(u64 key) {
    for (int k = 0; k < GAME_HISTORY_SIZE; ++k) keys[k] = u64(k);
    keys[0] = key;
    count = 0;
}

void GameHistory::record(u64 key) {
    if (count >= GAME_HISTORY_SIZE - 1) return;
    ++count;
    keys[count] = key;
}
