#include "move/perft.h"

#include "board/board.h"
#include "move/make_move.h"
#include "move/unmake_move.h"
#include "movegen/all_moves.h"
#include "movegen/king_check.h"

namespace {

template <u8 Us>
std::uint64_t count(int depth, u8 ply, const std::function<void(Move, std::uint64_t)>* visit) {
    MoveList list;
    generate_all_moves<Us>(list, &board);
    std::uint64_t total = 0;
    for (int i = 0; i < list.move_count; ++i) {
        make_move<Us>(&board, list, u8(i), ply);
        if (!king_attacked<Us>(&board)) {
            const std::uint64_t n = depth <= 1 ? 1 : count<Us ^ 1>(depth - 1, u8(ply + 1), nullptr);
            if (visit) (*visit)(list.moves[i], n);
            total += n;
        }
        unmake_move<Us>(&board, list, u8(i), ply);
    }
    return total;
}

std::uint64_t run(int depth, const std::function<void(Move, std::uint64_t)>* visit) {
    if (depth <= 0) return 1;
    return board.colour_move == WHITE ? count<WHITE>(depth, 0, visit) : count<BLACK>(depth, 0, visit);
}

}  // namespace

std::uint64_t perft(int depth) { return run(depth, nullptr); }

std::uint64_t perft_divide(int depth, const std::function<void(Move, std::uint64_t)>& visit) {
    return run(depth, &visit);
}
