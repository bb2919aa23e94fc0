// One iteration at the root: every legal move searched to depth d with the full window,
// progress reported per move, the iteration's line left in PV_search and its best move
// stored for the next iteration. Returns the score (White's point of view).
#pragma once

#include "board/bitboard.h"

int root_white(u8 depth);
int root_black(u8 depth);

template <u8 Us> int root(u8 depth);
