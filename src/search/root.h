// SPDX-License-Identifier: GPL-3.0-or-later
// One iteration at the root: every legal move searched to depth d with the full window,
// progress reported per move, the iteration's line left in the context's result and its best
// move stored for the next iteration. Returns the score (White's point of view).
#pragma once

#include "ground/types.h"

struct SearchContext;

template <u8 Us>
int root(SearchContext& ctx, u8 depth);
