// SPDX-License-Identifier: GPL-3.0-or-later
#include "move/perft.h"

#include "move/legal_by_making.h"
#include "move/legal_count.h"
#include "movegen/all_moves.h"
#include "movegen/legality.h"

namespace {

// The moves of the last ply are counted, not listed: the count is that of the listed moves the
// legality test accepts.
template <u8 Us>
std::uint64_t count(Board* bitboard, int depth, const std::function<void(Move, std::uint64_t)>* visit) {
    // A visitor needs each move separately, so perft_divide at depth 1 goes through the loop
    // instead.
    if (depth == 1 && visit == nullptr) return std::uint64_t(count_legal_moves<Us>(bitboard));
    MoveList list;
    generate_all_moves<Us>(list, bitboard);
    // Computed once, before any move is made; it holds for the whole loop because unmake_move
    // brings the position back each time.
    const KingSafety safety = king_safety<Us>(bitboard);
    std::uint64_t total = 0;
    for (int i = 0; i < list.move_count; ++i) {
        const Move m = list.moves[i];
        UndoRecord undo;
        if (!is_legal<Us>(bitboard, safety, m, [&] { return legal_by_making<Us>(bitboard, m, undo); })) continue;
        // At depth 1 the legal move is itself one leaf, so it counts without being made.
        std::uint64_t n = 1;
        if (depth > 1) {
            make_move<Us>(bitboard, m, undo);
            // The visitor is not passed down, so it sees root moves only, each with its subtree's
            // total.
            n = count<Us ^ 1>(bitboard, depth - 1, nullptr);
            unmake_move<Us>(bitboard, m, undo);
        }
        if (visit) (*visit)(m, n);
        total += n;
    }
    return total;
}

std::uint64_t run(Board* bitboard, int depth, const std::function<void(Move, std::uint64_t)>* visit) {
    // With no plies left the position itself is the single leaf, and visit is not called.
    if (depth <= 0) return 1;
    return bitboard->colour_move == WHITE ? count<WHITE>(bitboard, depth, visit) : count<BLACK>(bitboard, depth, visit);
}

}  // namespace

std::uint64_t perft(Board* bitboard, int depth) { return run(bitboard, depth, nullptr); }

std::uint64_t perft_divide(Board* bitboard, int depth, const std::function<void(Move, std::uint64_t)>& visit) {
    return run(bitboard, depth, &visit);
}
