// The capture-only search at the horizon: stands pat on the static score, hides whole
// classes of hopeless targets from the capture generator, and treats the capture of a king
// as proof that the previous move was illegal. No table, no repetition test, no node count.
#pragma once

#include "board/board.h"

template <u8 Us> int quiesce(Board* bitboard, int alpha, int beta, u8 ply, bool pv_node);
