// SPDX-License-Identifier: GPL-3.0-or-later
#include "movegen/captures.h"

#include "movegen/attacks.h"

namespace {

// Plain captures: the most valuable victim first, and among equal victims the cheapest
// attacker (piece codes rise with value, the king last).
constexpr int capture_score(int victim, int attacker) { return victim * 10 - attacker; }

template <u8 Us>
void add_pawn_captures(MoveList& list, const Board& b, int s) {
    constexpr u8 Them = Us ^ 1;
    const auto& their_names = names_of<Them>(b);
    const Bitboard targets = occupancy_of<Them>(b);
    const auto& pawn_attacks = Us == WHITE ? white_pawn_attacks : black_pawn_attacks;
    const int rank = rank_of(s);

    if (rank == (Us == WHITE ? 6 : 1)) {
        const int push = Us == WHITE ? s + 8 : s - 8;
        if (!(b.all_piece & square_bit[push]))
            for (int type = MOVE_PROMOTE_QUEEN; type >= MOVE_PROMOTE_KNIGHT; --type)
                append_move(list, pack_move(PIECE_PAWN, push, s, type, 0), SPECIAL_MOVE_SCORE);
        for (Bitboard t = pawn_attacks[s] & targets; t;) {
            const int to = pop_lowest(t);
            for (int type = MOVE_CAPTURE_PROMOTE_QUEEN; type >= MOVE_CAPTURE_PROMOTE_KNIGHT; --type)
                append_move(list, pack_move(PIECE_PAWN, to, s, type, their_names[to]), SPECIAL_MOVE_SCORE);
        }
    } else {
        for (Bitboard t = pawn_attacks[s] & targets; t;) {
            const int to = pop_lowest(t);
            append_move(list, pack_move(PIECE_PAWN, to, s, MOVE_CAPTURE, their_names[to]),
                        capture_score(their_names[to], PIECE_PAWN));
        }
    }

    // The en-passant target is trusted as recorded; the victim stands one rank behind it.
    if (b.taking_passage_yes == 1 && rank == (Us == WHITE ? 4 : 3)) {
        const int e = 8 * b.taking_passage_y + b.taking_passage_x;
        const int file = file_of(s);
        bool found;
        if constexpr (Us == WHITE)
            found = (e == s + 9 && file != 7) || (e == s + 7 && file != 0);
        else
            found = (e == s - 9 && file != 0) || (e == s - 7 && file != 7);
        if (found) {
            const int victim = Us == WHITE ? e - 8 : e + 8;
            append_move(list, pack_move(PIECE_PAWN, e, s, MOVE_EN_PASSANT, their_names[victim]), SPECIAL_MOVE_SCORE);
        }
    }
}

// A superset of the pawns that can add anything: those on the rank before promotion, those
// next to a target diagonally ahead, and those on the rank of an en-passant capture. The
// others add nothing, so leaving them out keeps the list as it was.
template <u8 Us>
Bitboard pawns_with_work(const Board& b) {
    const Bitboard targets = occupancy_of<Us ^ 1>(b);
    Bitboard work;
    if constexpr (Us == WHITE)
        work = ((targets & ~FILE_A) >> 9) | ((targets & ~FILE_H) >> 7) | RANK_1 << 48;
    else
        work = ((targets & ~FILE_H) << 9) | ((targets & ~FILE_A) << 7) | RANK_1 << 8;
    if (b.taking_passage_yes == 1) work |= RANK_1 << (Us == WHITE ? 32 : 24);
    return work;
}

template <u8 Us>
void add_piece_captures(MoveList& list, const Board& b, int piece, int s, Bitboard reach) {
    constexpr u8 Them = Us ^ 1;
    const auto& their_names = names_of<Them>(b);
    for (Bitboard t = reach & occupancy_of<Them>(b); t;) {
        const int to = pop_lowest(t);
        append_move(list, pack_move(piece, to, s, MOVE_CAPTURE, their_names[to]),
                    capture_score(their_names[to], piece));
    }
}

}  // namespace

template <u8 Us>
void generate_captures(MoveList& list, const Board* bitboard) {
    const Board& b = *bitboard;
    const auto& own = pieces_of<Us>(b);
    list.move_count = 0;

    for (Bitboard p = own[PIECE_PAWN] & pawns_with_work<Us>(b); p;) add_pawn_captures<Us>(list, b, pop_lowest(p));
    for (Bitboard p = own[PIECE_KNIGHT]; p;) {
        const int s = pop_lowest(p);
        add_piece_captures<Us>(list, b, PIECE_KNIGHT, s, knight_attacks[s]);
    }
    for (Bitboard p = own[PIECE_BISHOP]; p;) {
        const int s = pop_lowest(p);
        add_piece_captures<Us>(list, b, PIECE_BISHOP, s, bishop_attacks(s, b.all_piece));
    }
    for (Bitboard p = own[PIECE_ROOK]; p;) {
        const int s = pop_lowest(p);
        add_piece_captures<Us>(list, b, PIECE_ROOK, s, rook_attacks(s, b.all_piece));
    }
    for (Bitboard p = own[PIECE_QUEEN]; p;) {
        const int s = pop_lowest(p);
        add_piece_captures<Us>(list, b, PIECE_QUEEN, s, queen_attacks(s, b.all_piece));
    }
    // Only one king is assumed: with several, the lowest one moves.
    if (own[PIECE_KING]) {
        const int s = lowest_square(own[PIECE_KING]);
        add_piece_captures<Us>(list, b, PIECE_KING, s, king_attacks[s]);
    }
    list.capture_count = list.move_count;
}

template void generate_captures<WHITE>(MoveList&, const Board*);
template void generate_captures<BLACK>(MoveList&, const Board*);
