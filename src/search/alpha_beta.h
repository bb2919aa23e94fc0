// SPDX-License-Identifier: GPL-3.0-or-later
// The inner search below the root: a White node maximises, a Black node minimises, both on
// one window (alpha, beta) in White's sense. Principal-variation search with a table probe
// and store, static cut-off, null move with verification, check extension, late-move
// reduction, killers and history, repetition and mate scores. Fail-soft.
#pragma once

#include "ground/types.h"

struct SearchContext;

// Late-move reduction, at the root as below it: a quiet move that is neither the first, a
// killer nor a check is first searched one ply shallower with a null window when at least
// this many plies, extension included, remain.
constexpr int LATE_MOVE_MIN_DEPTH = 3;

// What a node knows of the line that led to it.
struct Node {
    u8 horizon = 0;             // the ply at which this line passes into the capture-only search
    u8 ply = 0;                 // distance from the root
    u8 last_move_type = 0;      // type of the move that led here (the null move's rule reads it)
    bool pv = false;            // searched with the full window; keeps the principal variation
    bool in_check = false;      // the side to move is in check
    bool null_in_line = false;  // a pass was made above: no other below it
};

template <u8 Us>
int search(SearchContext& ctx, int alpha, int beta, Node node);

// Whether the position at this ply repeats an earlier one of the path or, close to the
// root, of the game before it.
bool is_repetition(const SearchContext& ctx, u8 ply);
