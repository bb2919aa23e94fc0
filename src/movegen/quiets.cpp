// SPDX-License-Identifier: GPL-3.0-or-later
#include "movegen/quiets.h"

#include "movegen/attacks.h"
#include "movegen/square_attack.h"

namespace {

// Appends one side's moves to empty squares, king first and pawns last, behind whatever the list
// already holds. Each piece's reach is cut down to the empty squares and turned into moves scored
// from the caller's table. Castling takes its own path, with a fixed score and its own tests for
// attacked squares. The other moves may still leave the king attacked, so their legality has to be
// decided afterwards.
void add_castling_move(MoveList& list, int piece, int move_type, int from, int to, int captured) {
    append_move(list, pack_move(piece, to, from, move_type, captured), SPECIAL_MOVE_SCORE);
}

// The score depends on the piece and its destination, not on where it comes from. The captured
// field is 0, as the target is empty.
void add_quiet_moves(MoveList& list, const QuietScores& scores, int piece, int s, Bitboard targets) {
    while (targets) {
        const int to = pop_lowest(targets);
        append_move(list, pack_move(piece, to, s, MOVE_QUIET, 0), scores[piece][to]);
    }
}

}  // namespace

// Castling trusts the flags for where king and rook stand (make move clears them whenever
// either leaves its square); only the squares between and the king's path are checked.
template <u8 Us>
void add_castling(MoveList& list, const Board* bitboard, int king_square) {
    constexpr u8 Them = Us ^ 1;
    constexpr int base = Us == WHITE ? 0 : 56;  // a1 or a8
    const Board& b = *bitboard;
    const u8 queen_side = queen_side_castling<Us>(b);
    const u8 king_side = king_side_castling<Us>(b);
    // The b-file square must be empty for the rook to pass, but it may be attacked, since the king
    // never crosses it.
    const Bitboard between_queen_side = square_bit[base + 1] | square_bit[base + 2] | square_bit[base + 3];
    const Bitboard between_king_side = square_bit[base + 5] | square_bit[base + 6];

    // The king's start, crossing and landing squares must all be unattacked: 4, 3 and 2 for White,
    // 60, 59 and 58 for Black. The cheap flag and occupancy tests come first and often spare the
    // attack tests.
    if (queen_side && !(b.all_piece & between_queen_side) && !square_attacked_by<Them>(bitboard, base + 2) &&
        !square_attacked_by<Them>(bitboard, base + 3) && !square_attacked_by<Them>(bitboard, base + 4))
        add_castling_move(list, PIECE_KING, MOVE_CASTLE_QUEEN_SIDE, king_square, base + 2, 0);
    if (king_side && !(b.all_piece & between_king_side) && !square_attacked_by<Them>(bitboard, base + 4) &&
        !square_attacked_by<Them>(bitboard, base + 5) && !square_attacked_by<Them>(bitboard, base + 6))
        add_castling_move(list, PIECE_KING, MOVE_CASTLE_KING_SIDE, king_square, base + 6, 0);
}

// The template's body is in this source file, so other files can link only to the colours
// instantiated here.
template void add_castling<WHITE>(MoveList&, const Board*, int);
template void add_castling<BLACK>(MoveList&, const Board*, int);

template <u8 Us>
void generate_quiet(MoveList& list, const Board* bitboard, const QuietScores& scores) {
    const Board& b = *bitboard;
    const auto& own = pieces_of<Us>(b);
    // Slider attacks run up to and include the first blocker; masking with the empty squares drops
    // it, whichever side owns it.
    const Bitboard empty = ~b.all_piece;

    // Without a king there is no castling either, whatever the flags say. With several, only the
    // lowest one moves.
    if (own[PIECE_KING]) {
        const int s = lowest_square(own[PIECE_KING]);
        add_quiet_moves(list, scores, PIECE_KING, s, king_attacks[s] & empty);
        add_castling<Us>(list, bitboard, s);
    }
    for (Bitboard p = own[PIECE_QUEEN]; p;) {
        const int s = pop_lowest(p);
        add_quiet_moves(list, scores, PIECE_QUEEN, s, queen_attacks(s, b.all_piece) & empty);
    }
    for (Bitboard p = own[PIECE_ROOK]; p;) {
        const int s = pop_lowest(p);
        add_quiet_moves(list, scores, PIECE_ROOK, s, rook_attacks(s, b.all_piece) & empty);
    }
    for (Bitboard p = own[PIECE_BISHOP]; p;) {
        const int s = pop_lowest(p);
        add_quiet_moves(list, scores, PIECE_BISHOP, s, bishop_attacks(s, b.all_piece) & empty);
    }
    for (Bitboard p = own[PIECE_KNIGHT]; p;) {
        const int s = pop_lowest(p);
        add_quiet_moves(list, scores, PIECE_KNIGHT, s, knight_attacks[s] & empty);
    }
    // A pawn on the rank before promotion only promotes, which the capture generator covers.
    // Targets go lowest square first: White's single push before its double, Black's after.
    constexpr int promoting_rank = Us == WHITE ? 6 : 1;
    constexpr int start_rank = Us == WHITE ? 1 : 6;
    constexpr int forward = Us == WHITE ? 8 : -8;
    for (Bitboard p = own[PIECE_PAWN]; p;) {
        const int s = pop_lowest(p);
        if (rank_of(s) == promoting_rank) continue;
        Bitboard targets = 0;
        // The double push is tested only inside this branch, because a pawn cannot jump over a
        // piece. A white pawn on 12 (e2) gets 20 and then 28; with 20 occupied it gets neither.
        if (empty & square_bit[s + forward]) {
            targets |= square_bit[s + forward];
            if (rank_of(s) == start_rank && (empty & square_bit[s + 2 * forward]))
                targets |= square_bit[s + 2 * forward];
        }
        add_quiet_moves(list, scores, PIECE_PAWN, s, targets);
    }
}

template void generate_quiet<WHITE>(MoveList&, const Board*, const QuietScores&);
template void generate_quiet<BLACK>(MoveList&, const Board*, const QuietScores&);
