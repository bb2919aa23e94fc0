// SPDX-License-Identifier: GPL-3.0-or-later
// Static evaluation: the positional score of the board record in centipawns from White's side
// (positive favours White), material excluded; callers add value_white_material minus
// value_black_material. Reads the record only. Terms are summed in 1/32 centipawn.
#pragma once

#include "board/board.h"
#include "eval/eval_terms.h"

constexpr int EVAL_SCALE = 32;
// Middle-game form only while both sides hold strictly more material than this.
constexpr int ENDGAME_MATERIAL = 1675;

// The form the evaluation takes for the record's material sums.
inline bool middle_game_form(const Board* bitboard) {
    return bitboard->value_white_material > ENDGAME_MATERIAL && bitboard->value_black_material > ENDGAME_MATERIAL;
}

// Accumulator to centipawns, truncated toward zero: -31 units is 0, -32 is -1.
constexpr int to_centipawns(int accumulator) { return accumulator / EVAL_SCALE; }

int evaluate(const Board* bitboard);

// The accumulator evaluate() divides, every part of it kept in the tally as it is added: the
// same code as the search's evaluation, for the breakdown (eval_breakdown.h).
int evaluate_units(const Board* bitboard, TermTally& tally);

// Lays out the cache the pawn terms keep (by structure), so that no search ever allocates.
// Idempotent.
void init_eval_caches();

// The terms below add White's share to the accumulator and subtract Black's.

// King placement; each writes the square of a king it finds and leaves a missing king's at 0.
void eval_king_middle_game(const Board* bitboard, int& accumulator, u8& white_king_square, u8& black_king_square);
void eval_king_endgame(const Board* bitboard, int& accumulator, u8& white_king_square, u8& black_king_square);

// Pawn placement, free files, passed and doubled pawns; reads only the two pawn bitboards.
// The middle-game placement table depends on which wing the own king stands on.
void eval_pawns_middle_game(const Board* bitboard, int& accumulator, u8 white_king_square, u8 black_king_square);
void eval_pawns_endgame(const Board* bitboard, int& accumulator);

// Mobility, placement and enemy-king proximity of queens, rooks, bishops and knights, the same
// in both forms. Needs init_attack_tables() to have run.
void eval_pieces(const Board* bitboard, int& accumulator, u8 white_king_square, u8 black_king_square);

// Each of the above once more, keeping its parts in a tally. The pawn terms then count the
// structure afresh instead of reading the cache, whose entries hold the sums alone.
void eval_king_middle_game(const Board* bitboard, int& accumulator, u8& white_king_square, u8& black_king_square,
                           TermTally& tally);
void eval_king_endgame(const Board* bitboard, int& accumulator, u8& white_king_square, u8& black_king_square,
                       TermTally& tally);
void eval_pawns_middle_game(const Board* bitboard, int& accumulator, u8 white_king_square, u8 black_king_square,
                            TermTally& tally);
void eval_pawns_endgame(const Board* bitboard, int& accumulator, TermTally& tally);
void eval_pieces(const Board* bitboard, int& accumulator, u8 white_king_square, u8 black_king_square, TermTally& tally);
