// SPDX-License-Identifier: GPL-3.0-or-later
// Scores are centipawns from White's point of view: White maximises, Black minimises, and
// both search on one window (alpha, beta) in White's sense.
#pragma once

#include "board/board.h"
#include "eval/evaluate.h"

constexpr int SCORE_INFINITE = 9999999;
constexpr int SCORE_MATE = 1000000;
// A score beyond this, from either side's point of view, is a mate: it is reported as one,
// and deepening ends with it.
constexpr int MATE_THRESHOLD = 900000;

// White mated at ply p scores (p - 1000) * 1000, Black mated (1000 - p) * 1000: a mate
// nearer the root has the larger magnitude.
constexpr int mated_score(u8 side, int ply) { return side == WHITE ? (ply - 1000) * 1000 : (1000 - ply) * 1000; }

// The evaluation leaves material out; the incrementally kept sums add it back.
inline int static_score(const Board* bitboard) { return evaluate(bitboard) + material_balance(bitboard); }

// "a improves on b" for the side Us to move.
template <u8 Us>
constexpr bool better(int a, int b) {
    return Us == WHITE ? a > b : a < b;
}

// The side's one-point window at its own bound: (alpha, alpha + 1) for White,
// (beta - 1, beta) for Black.
template <u8 Us>
constexpr int null_alpha(int alpha, int beta) {
    return Us == WHITE ? alpha : beta - 1;
}
template <u8 Us>
constexpr int null_beta(int alpha, int beta) {
    return Us == WHITE ? alpha + 1 : beta;
}
