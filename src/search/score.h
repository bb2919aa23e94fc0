// Scores are centipawns from White's point of view: White maximises, Black minimises.
#pragma once

#include "board/board.h"
#include "eval/evaluate.h"

constexpr int SCORE_INFINITE = 9999999;
constexpr int SCORE_MATE = 1000000;

// White mated at ply p scores (p - 1000) * 1000, Black mated (1000 - p) * 1000: a mate
// nearer the root has the larger magnitude.
constexpr int mated_score(u8 side, int ply) { return side == WHITE ? (ply - 1000) * 1000 : (1000 - ply) * 1000; }

// The evaluation leaves material out; the incrementally kept sums add it back.
inline int static_score(const Board* bitboard) { return evaluate(bitboard) + material_balance(bitboard); }
