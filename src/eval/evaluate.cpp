// SPDX-License-Identifier: GPL-3.0-or-later
// The evaluation driver: picks the middle-game or the endgame form by material (no blending
// between them) and sums the king, pawn and piece terms.
#include "eval/evaluate.h"

#include "eval/pawn_eval.h"

void init_eval_caches() { init_pawn_cache(); }

int evaluate(const Board* bitboard) {
    int accumulator = 0;
    u8 white_king_square = 0;
    u8 black_king_square = 0;
    if (bitboard->value_white_material > ENDGAME_MATERIAL && bitboard->value_black_material > ENDGAME_MATERIAL) {
        eval_king_middle_game(bitboard, accumulator, white_king_square, black_king_square);
        eval_pawns_middle_game(bitboard, accumulator, white_king_square, black_king_square);
    } else {
        eval_king_endgame(bitboard, accumulator, white_king_square, black_king_square);
        eval_pawns_endgame(bitboard, accumulator);
    }
    eval_pieces(bitboard, accumulator, white_king_square, black_king_square);
    return to_centipawns(accumulator);
}
