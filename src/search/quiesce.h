// SPDX-License-Identifier: GPL-3.0-or-later
// The capture-only search at the horizon: stands pat on the static score, hides whole
// classes of hopeless targets from the capture generator, and treats the capture of a king
// as proof that the previous move was illegal. No table, no repetition test, no node count.
#pragma once

#include "ground/types.h"

struct SearchContext;

// A node at `ply`; pv_node: it keeps the principal variation (and so do all below it).
template <u8 Us>
int quiesce(SearchContext& ctx, int alpha, int beta, u8 ply, bool pv_node);
