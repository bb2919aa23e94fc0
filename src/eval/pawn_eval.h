// SPDX-License-Identifier: GPL-3.0-or-later
// The pawn terms keep what they computed for a pawn structure in a cache of their own; its
// entries depend on the pawns alone, so nothing ever makes them stale.
#pragma once

// Lays the cache out (evaluate's init_eval_caches does), and empties it, as at process start
// (for tests that compare with a fresh computation).
void init_pawn_cache();
void clear_pawn_cache();
