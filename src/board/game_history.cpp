#include "board/game_history.h"

u64 game_history[GAME_HISTORY_SIZE];
u16 game_history_count;

void start_game_history(u64 key) {
    for (int k = 0; k < GAME_HISTORY_SIZE; ++k) game_history[k] = u64(k);
    game_history[0] = key;
    game_history_count = 0;
}

void record_game_position(u64 key) {
    if (game_history_count >= GAME_HISTORY_SIZE - 1) return;
    ++game_history_count;
    game_history[game_history_count] = key;
}
