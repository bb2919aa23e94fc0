// SPDX-License-Identifier: GPL-3.0-or-later
// King placement terms of both forms.
#include "eval/evaluate.h"
#include "eval/king_table.h"

namespace {

using eval_detail::back_rank;

// Colour C's king term, positive when good for C; records the king's square if there is one.
template <u8 C, bool Middle, class Tally>
int king_term(const Board& b, u8& king_square, Tally& tally) {
    const Bitboard king = pieces_of<C>(b)[PIECE_KING];
    // The square is left unwritten here, so it is a1 only because the caller set it to 0
    // beforehand.
    if (!king) return 0;  // only a hand-made position lacks a king; its square stays a1
    const int k = lowest_square(king);
    king_square = u8(k);
    // The endgame form ignores rooks: its term is the table value alone.
    if constexpr (!Middle) {
        tally.add(C, KING_PLACEMENT, king_end_table[C][k]);
        return king_end_table[C][k];
    } else {
        const Bitboard king_bit = Bitboard{1} << k;
        const Bitboard rooks = pieces_of<C>(b)[PIECE_ROOK];
        int term = king_middle_table[C][k];
        tally.add(C, KING_PLACEMENT, term);
        // Both tests must hold, and several rooks still cost one penalty. King g1 with a rook on
        // h1 gives 1876 - 960 = 916; after castling the rook stands on f1, outside "gh", and
        // nothing is taken off.
        if ((rooks & back_rank<C>("gh")) && (king_bit & back_rank<C>("fg"))) {
            term -= ROOK_TRAPPED_KING_SIDE;
            tally.add(C, TRAPPED_ROOK, -ROOK_TRAPPED_KING_SIDE);
        }
        // The king squares here and above are disjoint, so at most one penalty applies. King b1
        // with a rook on a1 gives 1876 - 640 = 1236.
        if ((rooks & back_rank<C>("ab")) && (king_bit & back_rank<C>("bcd"))) {
            term -= ROOK_TRAPPED_QUEEN_SIDE;
            tally.add(C, TRAPPED_ROOK, -ROOK_TRAPPED_QUEEN_SIDE);
        }
        return term;
    }
}

template <bool Middle, class Tally>
void king_terms(const Board& b, int& accumulator, u8& white_king_square, u8& black_king_square, Tally& tally) {
    // Both calls also fill in the king squares, which the pawn and piece terms read afterwards, so
    // this has to run first.
    accumulator += king_term<WHITE, Middle>(b, white_king_square, tally);
    accumulator -= king_term<BLACK, Middle>(b, black_king_square, tally);
}

}  // namespace

void eval_king_middle_game(const Board* bitboard, int& accumulator, u8& white_king_square, u8& black_king_square) {
    NoTally tally;
    king_terms<true>(*bitboard, accumulator, white_king_square, black_king_square, tally);
}

void eval_king_endgame(const Board* bitboard, int& accumulator, u8& white_king_square, u8& black_king_square) {
    NoTally tally;
    king_terms<false>(*bitboard, accumulator, white_king_square, black_king_square, tally);
}

void eval_king_middle_game(const Board* bitboard, int& accumulator, u8& white_king_square, u8& black_king_square,
                           TermTally& tally) {
    // The tally adds to what it already holds, so its parts match the accumulator only if it
    // starts empty.
    king_terms<true>(*bitboard, accumulator, white_king_square, black_king_square, tally);
}

void eval_king_endgame(const Board* bitboard, int& accumulator, u8& white_king_square, u8& black_king_square,
                       TermTally& tally) {
    king_terms<false>(*bitboard, accumulator, white_king_square, black_king_square, tally);
}
