// SPDX-License-Identifier: GPL-3.0-or-later
#include "move/legal_moves.h"

#include <algorithm>

#include "move/legal_by_making.h"
#include "movegen/all_moves.h"

namespace {

template <u8 Us>
int legal_moves_of(Board* bitboard, Move (&legal)[256]) {
    MoveList list;
    generate_all_moves<Us>(list, bitboard);
    int count = 0;
    for (u8 i = 0; i < list.move_count; ++i) {
        UndoRecord undo;
        if (legal_by_making<Us>(bitboard, list.moves[i], undo)) legal[count++] = list.moves[i];
    }
    return count;
}

}  // namespace

int legal_moves(Board* bitboard, Move (&legal)[256]) {
    return bitboard->colour_move == WHITE ? legal_moves_of<WHITE>(bitboard, legal)
                                          : legal_moves_of<BLACK>(bitboard, legal);
}

namespace {

template <u8 Us>
int legal_prefix_of(Board* bitboard, const Move* line, int length) {
    if (length == 0) return 0;
    Move legal[256];
    const int count = legal_moves_of<Us>(bitboard, legal);
    if (std::find(legal, legal + count, line[0]) == legal + count) return 0;
    UndoRecord undo;
    make_move<Us>(bitboard, line[0], undo);
    const int rest = legal_prefix_of<Us ^ 1>(bitboard, line + 1, length - 1);
    unmake_move<Us>(bitboard, line[0], undo);
    return 1 + rest;
}

}  // namespace

int legal_prefix(Board* bitboard, const Move* line, int length) {
    return bitboard->colour_move == WHITE ? legal_prefix_of<WHITE>(bitboard, line, length)
                                          : legal_prefix_of<BLACK>(bitboard, line, length);
}
