#include "move/perft.h"

#include "move/make_move.h"
#include "move/unmake_move.h"
#include "movegen/all_moves.h"
#include "movegen/king_check.h"

namespace {

template <u8 Us>
std::uint64_t count(Board* bitboard, int depth, const std::function<void(Move, std::uint64_t)>* visit) {
    MoveList list;
    generate_all_moves<Us>(list, bitboard);
    std::uint64_t total = 0;
    for (int i = 0; i < list.move_count; ++i) {
        const Move m = list.moves[i];
        UndoRecord undo;
        make_move<Us>(bitboard, m, undo);
        if (!king_attacked<Us>(bitboard)) {
            const std::uint64_t n = depth <= 1 ? 1 : count<Us ^ 1>(bitboard, depth - 1, nullptr);
            if (visit) (*visit)(m, n);
            total += n;
        }
        unmake_move<Us>(bitboard, m, undo);
    }
    return total;
}

std::uint64_t run(Board* bitboard, int depth, const std::function<void(Move, std::uint64_t)>* visit) {
    if (depth <= 0) return 1;
    return bitboard->colour_move == WHITE ? count<WHITE>(bitboard, depth, visit) : count<BLACK>(bitboard, depth, visit);
}

}  // namespace

std::uint64_t perft(Board* bitboard, int depth) { return run(bitboard, depth, nullptr); }

std::uint64_t perft_divide(Board* bitboard, int depth, const std::function<void(Move, std::uint64_t)>& visit) {
    return run(bitboard, depth, &visit);
}
