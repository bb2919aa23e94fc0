// One iteration at the root: every legal move searched to depth d with the full window,
// progress reported per move, the iteration's line left in PV_search and its best move
// stored for the next iteration. Returns the score (White's point of view).
#pragma once

#include "board/board.h"
#include "search/search_io.h"

template <u8 Us> int root(Board* bitboard, u8 depth, const SearchIo& io);

// Squares of the root's best move so far. They outlive the search, like PV_search, for the
// driver's final check of the two against each other.
extern u8 best_from;
extern u8 best_to;
