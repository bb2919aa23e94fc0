// SPDX-License-Identifier: GPL-3.0-or-later
// Is a generated move legal, that is, does it leave the mover's king unattacked? The verdict
// is the one of making the move and asking whether the own king is attacked afterwards
// (king_attacked), found without making it: from the checkers and the pinned pieces of the
// position, worked out once for all its moves. The searches and perft use it alike.
#pragma once

#include <array>

#include "board/board.h"
#include "movegen/attacks.h"
#include "movegen/move_word.h"
#include "movegen/square_attack.h"

namespace legality_detail {

// between[a][b]: the squares strictly between a and b when they share a line, else none.
// line[a][b]: the whole line through a and b when they share one, else none.
struct LineTables {
    std::array<std::array<Bitboard, 64>, 64> between{};
    std::array<std::array<Bitboard, 64>, 64> line{};
};

constexpr LineTables make_line_tables() {
    LineTables t{};
    constexpr int directions[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    for (int a = 0; a < 64; ++a)
        for (const auto& d : directions) {
            Bitboard ray = 0, whole = Bitboard{1} << a;
            for (int f = file_of(a) - d[0], r = rank_of(a) - d[1]; on_board(f, r); f -= d[0], r -= d[1])
                whole |= Bitboard{1} << (8 * r + f);
            for (int f = file_of(a) + d[0], r = rank_of(a) + d[1]; on_board(f, r); f += d[0], r += d[1])
                whole |= Bitboard{1} << (8 * r + f);
            for (int f = file_of(a) + d[0], r = rank_of(a) + d[1]; on_board(f, r); f += d[0], r += d[1]) {
                const int b = 8 * r + f;
                t.between[a][b] = ray;
                t.line[a][b] = whole;
                ray |= Bitboard{1} << b;
            }
        }
    return t;
}

}  // namespace legality_detail

inline constexpr legality_detail::LineTables line_tables = legality_detail::make_line_tables();

// What a side's moves need to know about its king, for one position.
struct KingSafety {
    int king = -1;          // the king's square; -1: no single king, every move is decided by making it
    bool no_king = false;   // the side has no king: nothing attacks it, every move is legal
    Bitboard checkers = 0;  // enemy pieces attacking the king
    Bitboard pinned = 0;    // own pieces that alone stand between the king and an enemy slider
    Bitboard evasions = 0;  // in single check: the squares a move other than the king's must land on
};

template <u8 Us>
KingSafety king_safety(const Board* bitboard) {
    constexpr u8 Them = Us ^ 1;
    const Board& b = *bitboard;
    KingSafety safety;
    const Bitboard kings = pieces_of<Us>(b)[PIECE_KING];
    if (kings == 0) {
        safety.no_king = true;
        return safety;
    }
    if (kings & (kings - 1)) return safety;  // several kings: the lowest is "the" king move by move
    const int k = lowest_square(kings);
    safety.king = k;
    const auto& their = pieces_of<Them>(b);
    const Bitboard occupancy = b.all_piece;

    // Sliders that see the king through nothing but own pieces: a checker, or a pinner.
    const Bitboard lines = their[PIECE_ROOK] | their[PIECE_QUEEN];
    const Bitboard diagonals = their[PIECE_BISHOP] | their[PIECE_QUEEN];
    const Bitboard theirs = occupancy_of<Them>(b);
    Bitboard snipers = (rook_attacks(k, theirs) & lines) | (bishop_attacks(k, theirs) & diagonals);
    while (snipers) {
        const int s = pop_lowest(snipers);
        const Bitboard blockers = line_tables.between[k][s] & occupancy;
        if (blockers == 0)
            safety.checkers |= square_bit[s];
        else if ((blockers & (blockers - 1)) == 0 && (blockers & occupancy_of<Us>(b)))
            safety.pinned |= blockers;
    }
    safety.checkers |= (knight_attacks[k] & their[PIECE_KNIGHT]) | (king_attacks[k] & their[PIECE_KING]);
    // Pawns as the attack test finds them.
    safety.checkers |= pawn_attackers<Them>(bitboard, k);
    if (safety.checkers && !(safety.checkers & (safety.checkers - 1))) {
        const int checker = lowest_square(safety.checkers);
        safety.evasions = safety.checkers | line_tables.between[k][checker];
    }
    return safety;
}

// Whether the move, generated for Us in this position, leaves Us's king unattacked. Castling,
// en passant and positions without a single king are decided by `decide_by_making`, which
// must make the move, ask whether the own king is attacked and take it back.
template <u8 Us, class DecideByMaking>
bool is_legal(const Board* bitboard, const KingSafety& safety, Move m, DecideByMaking&& decide_by_making) {
    if (safety.no_king) return true;
    const int type = move_type(m);
    if (safety.king < 0 || type == MOVE_EN_PASSANT || type == MOVE_CASTLE_QUEEN_SIDE || type == MOVE_CASTLE_KING_SIDE)
        return decide_by_making();
    const int from = move_from(m), to = move_to(m);
    if (from == safety.king) return !square_attacked_by<Us ^ 1>(bitboard, to, bitboard->all_piece ^ square_bit[from]);
    if (safety.checkers) {
        if (safety.checkers & (safety.checkers - 1)) return false;  // only the king escapes a double check
        if (!(safety.evasions & square_bit[to])) return false;
    }
    return !(safety.pinned & square_bit[from]) || (line_tables.line[safety.king][from] & square_bit[to]);
}
