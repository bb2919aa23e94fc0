// SPDX-License-Identifier: GPL-3.0-or-later
// Piece term: mobility, placement and enemy-king proximity of queens, rooks, bishops and
// knights, identical in both forms.
#include <bit>

#include "eval/evaluate.h"
#include "eval/piece_table.h"
#include "movegen/attacks.h"

namespace {

struct KindWeights {
    int mobility;
    int king_attack;
    const eval_detail::ColourTables& placement;
};

template <u8 Piece>
constexpr KindWeights weights_of() {
    if constexpr (Piece == PIECE_QUEEN)
        return {QUEEN_MOBILITY, QUEEN_KING_ATTACK, queen_table};
    else if constexpr (Piece == PIECE_ROOK)
        return {ROOK_MOBILITY, ROOK_KING_ATTACK, rook_table};
    else if constexpr (Piece == PIECE_BISHOP)
        return {BISHOP_MOBILITY, BISHOP_KING_ATTACK, bishop_table};
    else
        return {KNIGHT_MOBILITY, KNIGHT_KING_ATTACK, knight_table};
}

// Squares the piece reaches, the first blocker of each line included whoever owns it.
template <u8 Piece>
Bitboard reach_of(int s, Bitboard occupancy) {
    if constexpr (Piece == PIECE_QUEEN)
        return queen_attacks(s, occupancy);
    else if constexpr (Piece == PIECE_ROOK)
        return rook_attacks(s, occupancy);
    else if constexpr (Piece == PIECE_BISHOP)
        return bishop_attacks(s, occupancy);
    else
        return knight_attacks[s];
}

// Colour C's pieces of one kind, positive when good for C.
template <u8 C, u8 Piece, class Tally>
int kind_term(const Board& b, Bitboard enemy_king_zone, Tally& tally) {
    constexpr KindWeights weights = weights_of<Piece>();
    const Bitboard own = occupancy_of<C>(b);
    int term = 0;
    for (Bitboard pieces = pieces_of<C>(b)[Piece]; pieces;) {
        const int s = pop_lowest(pieces);
        // Enemy-held squares count (a capture is mobility), own-held ones do not.
        const Bitboard reach = reach_of<Piece>(s, b.all_piece) & ~own;
        term += weights.mobility * std::popcount(reach) + weights.placement[C][s];
        tally.add(C, piece_term(Piece, PIECE_REACH), weights.mobility * std::popcount(reach));
        tally.add(C, piece_term(Piece, PIECE_PLACEMENT), weights.placement[C][s]);
        if (reach & enemy_king_zone) {
            term += weights.king_attack;  // once, however many squares
            tally.add(C, piece_term(Piece, PIECE_KING_PRESSURE), weights.king_attack);
        }
    }
    return term;
}

template <u8 C, class Tally>
int pieces_term(const Board& b, Bitboard enemy_king_zone, Tally& tally) {
    return kind_term<C, PIECE_QUEEN>(b, enemy_king_zone, tally) + kind_term<C, PIECE_ROOK>(b, enemy_king_zone, tally) +
           kind_term<C, PIECE_BISHOP>(b, enemy_king_zone, tally) +
           kind_term<C, PIECE_KNIGHT>(b, enemy_king_zone, tally);
}

template <class Tally>
void pieces_terms(const Board& b, int& accumulator, u8 white_king_square, u8 black_king_square, Tally& tally) {
    // The zone is the squares next to the king, not its own; a missing king's zone is a1's.
    accumulator += pieces_term<WHITE>(b, king_attacks[black_king_square], tally);
    accumulator -= pieces_term<BLACK>(b, king_attacks[white_king_square], tally);
}

}  // namespace

void eval_pieces(const Board* bitboard, int& accumulator, u8 white_king_square, u8 black_king_square) {
    NoTally tally;
    pieces_terms(*bitboard, accumulator, white_king_square, black_king_square, tally);
}

void eval_pieces(const Board* bitboard, int& accumulator, u8 white_king_square, u8 black_king_square,
                 TermTally& tally) {
    pieces_terms(*bitboard, accumulator, white_king_square, black_king_square, tally);
}
