#include "move/legal_moves.h"

#include "move/make_move.h"
#include "move/unmake_move.h"
#include "movegen/all_moves.h"
#include "movegen/king_check.h"

namespace {

template <u8 Us>
int legal_moves_of(Board* bitboard, Move (&legal)[256]) {
    MoveList list;
    generate_all_moves<Us>(list, bitboard);
    int count = 0;
    for (u8 i = 0; i < list.move_count; ++i) {
        UndoRecord undo;
        make_move<Us>(bitboard, list.moves[i], undo);
        if (!king_attacked<Us>(bitboard)) legal[count++] = list.moves[i];
        unmake_move<Us>(bitboard, list.moves[i], undo);
    }
    return count;
}

}  // namespace

int legal_moves(Board* bitboard, Move (&legal)[256]) {
    return bitboard->colour_move == WHITE ? legal_moves_of<WHITE>(bitboard, legal) : legal_moves_of<BLACK>(bitboard, legal);
}
