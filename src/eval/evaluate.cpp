// SPDX-License-Identifier: GPL-3.0-or-later
// The evaluation driver: picks the middle-game or the endgame form by material (no blending
// between them) and sums the king, pawn and piece terms.
#include "eval/evaluate.h"

#include "eval/pawn_eval.h"

namespace {

// With no tally, the search's evaluation; with one, the same sum with its parts kept.
template <class... Tally>
int accumulate(const Board* bitboard, Tally&... tally) {
    int accumulator = 0;
    u8 white_king_square = 0;
    u8 black_king_square = 0;
    if (middle_game_form(bitboard)) {
        eval_king_middle_game(bitboard, accumulator, white_king_square, black_king_square, tally...);
        eval_pawns_middle_game(bitboard, accumulator, white_king_square, black_king_square, tally...);
    } else {
        eval_king_endgame(bitboard, accumulator, white_king_square, black_king_square, tally...);
        eval_pawns_endgame(bitboard, accumulator, tally...);
    }
    eval_pieces(bitboard, accumulator, white_king_square, black_king_square, tally...);
    return accumulator;
}

}  // namespace

void init_eval_caches() { init_pawn_cache(); }

int evaluate(const Board* bitboard) { return to_centipawns(accumulate(bitboard)); }

int evaluate_units(const Board* bitboard, TermTally& tally) { return accumulate(bitboard, tally); }
