// SPDX-License-Identifier: GPL-3.0-or-later
#include "move/legal_moves.h"

#include "move/legal_by_making.h"
#include "movegen/all_moves.h"

namespace {

// Generates the side's pseudo-legal moves into a local list and copies those legal_by_making
// accepts to the front of legal, in the same order. The count is returned, and entries from that
// index on stay unwritten.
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
