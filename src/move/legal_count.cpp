// SPDX-License-Identifier: GPL-3.0-or-later
#include "move/legal_count.h"

#include <bit>

#include "move/legal_by_making.h"
#include "movegen/all_moves.h"
#include "movegen/attacks.h"
#include "movegen/legality.h"
#include "movegen/square_attack.h"

namespace {

// The plain count: every generated move put to the legality test.
template <u8 Us>
int count_from_list(Board* bitboard, const KingSafety& safety) {
    MoveList list;
    generate_all_moves<Us>(list, bitboard);
    int count = 0;
    for (int i = 0; i < list.move_count; ++i) {
        const Move m = list.moves[i];
        UndoRecord undo;
        if (is_legal<Us>(bitboard, safety, m, [&] { return legal_by_making<Us>(bitboard, m, undo); })) ++count;
    }
    return count;
}

// A list holds MOVE_LIST_LIMIT moves and drops the rest, so a side that might have more is
// counted from the list: at most 27 moves a queen, 14 a rook, 13 a bishop, 8 a knight, 12 a
// pawn (a push and two captures, four promotions each) and 10 the king with castling.
template <u8 Us>
bool list_may_overflow(const Board& b) {
    const auto& own = pieces_of<Us>(b);
    const int most = 27 * std::popcount(own[PIECE_QUEEN]) + 14 * std::popcount(own[PIECE_ROOK]) +
                     13 * std::popcount(own[PIECE_BISHOP]) + 8 * std::popcount(own[PIECE_KNIGHT]) +
                     12 * std::popcount(own[PIECE_PAWN]) + 10;
    return most > MOVE_LIST_LIMIT;
}

// The moves of `pawns` that land in `allowed`, each promotion four times, en passant aside.
// Pawns on the first or last rank attack nothing, as the attack tables have it.
template <u8 Us>
int count_pawn_moves(const Board& b, Bitboard pawns, Bitboard allowed) {
    constexpr Bitboard promoting = Us == WHITE ? RANK_1 << 48 : RANK_1 << 8;
    constexpr Bitboard after_first_push = Us == WHITE ? RANK_1 << 16 : RANK_1 << 40;  // from the start rank
    constexpr Bitboard edge_ranks = RANK_1 | RANK_1 << 56;
    const auto forward = [](Bitboard p) { return Us == WHITE ? p << 8 : p >> 8; };
    const auto towards_a = [](Bitboard p) { return Us == WHITE ? (p & ~FILE_A) << 7 : (p & ~FILE_A) >> 9; };
    const auto towards_h = [](Bitboard p) { return Us == WHITE ? (p & ~FILE_H) << 9 : (p & ~FILE_H) >> 7; };
    const Bitboard empty = ~b.all_piece;
    const Bitboard targets = occupancy_of<Us ^ 1>(b) & allowed;
    const Bitboard promoters = pawns & promoting;
    const Bitboard others = pawns & ~promoting;
    const Bitboard capturers = others & ~edge_ranks;

    const Bitboard single = forward(others) & empty;
    const Bitboard twice = forward(single & after_first_push) & empty;
    int count = std::popcount(single & allowed) + std::popcount(twice & allowed) +
                std::popcount(towards_a(capturers) & targets) + std::popcount(towards_h(capturers) & targets);
    if (promoters)
        count += 4 * (std::popcount(forward(promoters) & empty & allowed) +
                      std::popcount(towards_a(promoters) & targets) + std::popcount(towards_h(promoters) & targets));
    return count;
}

// En passant is decided by making it, as the legality test does.
template <u8 Us>
int count_en_passant(Board* bitboard) {
    const Board& b = *bitboard;
    if (b.taking_passage_yes != 1) return 0;
    constexpr int from_rank = Us == WHITE ? 4 : 3;
    const int e = 8 * b.taking_passage_y + b.taking_passage_x;
    int count = 0;
    for (Bitboard p = pieces_of<Us>(b)[PIECE_PAWN] & (RANK_1 << (8 * from_rank)); p;) {
        const int s = pop_lowest(p);
        const int file = file_of(s);
        const bool found = Us == WHITE ? (e == s + 9 && file != 7) || (e == s + 7 && file != 0)
                                       : (e == s - 9 && file != 0) || (e == s - 7 && file != 7);
        if (!found) continue;
        const int victim = Us == WHITE ? e - 8 : e + 8;
        const Move m = pack_move(PIECE_PAWN, e, s, MOVE_EN_PASSANT, names_of<Us ^ 1>(b)[victim]);
        UndoRecord undo;
        count += legal_by_making<Us>(bitboard, m, undo);
    }
    return count;
}

// The reach of the own piece on s, whatever its kind (the king aside).
template <u8 Us>
Bitboard reach_of_piece(const Board& b, int s) {
    switch (names_of<Us>(b)[s]) {
    case PIECE_KNIGHT: return knight_attacks[s];
    case PIECE_BISHOP: return bishop_attacks(s, b.all_piece);
    case PIECE_ROOK: return rook_attacks(s, b.all_piece);
    case PIECE_QUEEN: return queen_attacks(s, b.all_piece);
    default: return 0;
    }
}

}  // namespace

template <u8 Us>
int count_legal_moves(Board* bitboard) {
    constexpr u8 Them = Us ^ 1;
    const Board& b = *bitboard;
    const KingSafety safety = king_safety<Us>(bitboard);
    // No king or several: the legality test makes every move, and so does the count.
    if (safety.king < 0 || list_may_overflow<Us>(b)) return count_from_list<Us>(bitboard, safety);

    const auto& own = pieces_of<Us>(b);
    const int k = safety.king;
    const Bitboard occupancy = b.all_piece;
    const Bitboard not_own = ~occupancy_of<Us>(b);

    int count = count_en_passant<Us>(bitboard);
    for (Bitboard t = king_attacks[k] & not_own; t;)
        count += !square_attacked_by<Them>(bitboard, pop_lowest(t), occupancy ^ square_bit[k]);
    MoveList castling;
    castling.move_count = 0;
    add_castling<Us>(castling, bitboard, k);
    for (int i = 0; i < castling.move_count; ++i) {
        UndoRecord undo;
        count += legal_by_making<Us>(bitboard, castling.moves[i], undo);
    }
    if (safety.checkers & (safety.checkers - 1)) return count;  // only the king escapes a double check

    // Any other move must land on the check's line, and a pinned piece stays on its pin's.
    const Bitboard allowed = safety.checkers ? safety.evasions : ~Bitboard{0};
    const Bitboard free = ~safety.pinned;
    for (Bitboard p = own[PIECE_KNIGHT] & free; p;)
        count += std::popcount(knight_attacks[pop_lowest(p)] & not_own & allowed);
    for (Bitboard p = own[PIECE_BISHOP] & free; p;)
        count += std::popcount(bishop_attacks(pop_lowest(p), occupancy) & not_own & allowed);
    for (Bitboard p = own[PIECE_ROOK] & free; p;)
        count += std::popcount(rook_attacks(pop_lowest(p), occupancy) & not_own & allowed);
    for (Bitboard p = own[PIECE_QUEEN] & free; p;)
        count += std::popcount(queen_attacks(pop_lowest(p), occupancy) & not_own & allowed);
    count += count_pawn_moves<Us>(b, own[PIECE_PAWN] & free, allowed);
    for (Bitboard p = safety.pinned; p;) {
        const int s = pop_lowest(p);
        const Bitboard on_line = allowed & line_tables.line[k][s];
        count += names_of<Us>(b)[s] == PIECE_PAWN ? count_pawn_moves<Us>(b, square_bit[s], on_line)
                                                  : std::popcount(reach_of_piece<Us>(b, s) & not_own & on_line);
    }
    return count;
}

template int count_legal_moves<WHITE>(Board*);
template int count_legal_moves<BLACK>(Board*);
