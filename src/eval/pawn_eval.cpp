// Pawn terms: placement, free files ahead, passed pawns and doubled pawns. Recomputed from the
// two pawn bitboards at every call; there is no pawn hash.
#include <bit>

#include "eval/evaluate.h"
#include "eval/pawn_table.h"

namespace {

using eval_detail::back_rank;
using eval_detail::SquareTable;

constexpr Bitboard FILE_A = 0x0101010101010101;

// Middle game: the table follows the own king's wing on its first rank (a missing king counts
// as a1, so a kingless White uses the queen-side table).
template <u8 C>
const SquareTable& middle_game_placement(u8 king_square) {
    const Bitboard king_bit = Bitboard{1} << king_square;
    if (king_bit & back_rank<C>("fgh")) return pawn_king_side_table[C];
    if (king_bit & back_rank<C>("abc")) return pawn_queen_side_table[C];
    return pawn_centre_table[C];
}

// Colour C's pawn term, positive when good for C.
template <u8 C>
int pawn_term(const Board& b, const SquareTable& placement) {
    constexpr u8 Them = C == WHITE ? BLACK : WHITE;
    const auto& front_span = C == WHITE ? white_front_span : black_front_span;
    const Bitboard own = pieces_of<C>(b)[PIECE_PAWN];
    const Bitboard enemy = pieces_of<Them>(b)[PIECE_PAWN];

    int term = 0;
    for (Bitboard pawns = own; pawns;) {
        const int s = pop_lowest(pawns);
        const int file = file_of(s);
        term += placement[s];
        // Blocked on its own file: the neighbouring files are not looked at.
        if (front_span[s] & enemy) continue;
        term += FREE_FILE_BONUS;
        // An edge pawn has one neighbour file, so it starts one free file up.
        int free_files = file == 0 || file == 7;
        if (file != 7 && !(front_span[s + 1] & enemy)) {
            term += FREE_FILE_BONUS;
            ++free_files;
        }
        if (file != 0 && !(front_span[s - 1] & enemy)) {
            term += FREE_FILE_BONUS;
            ++free_files;
        }
        if (free_files == 2) term += passed_pawn_table[C][s];
    }
    for (int file = 0; file < 8; ++file)
        if (std::popcount(own & (FILE_A << file)) > 1) term -= DOUBLED_PAWN_PENALTY;
    return term;
}

}  // namespace

void eval_pawns_middle_game(const Board* bitboard, int& accumulator, u8 white_king_square, u8 black_king_square) {
    accumulator += pawn_term<WHITE>(*bitboard, middle_game_placement<WHITE>(white_king_square));
    accumulator -= pawn_term<BLACK>(*bitboard, middle_game_placement<BLACK>(black_king_square));
}

void eval_pawns_endgame(const Board* bitboard, int& accumulator) {
    accumulator += pawn_term<WHITE>(*bitboard, pawn_end_table[WHITE]);
    accumulator -= pawn_term<BLACK>(*bitboard, pawn_end_table[BLACK]);
}
