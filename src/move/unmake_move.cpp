// SPDX-License-Identifier: GPL-3.0-or-later
#include "move/unmake_move.h"

#include "move/side_view.h"

// Reverses make_move, given the same move and the undo record it filled. Castling and en-passant
// bytes come back from u, while a captured piece comes back from the move word, since its name was
// erased from the board. The toggles again follow the names on the squares, so a piece is lifted
// from its target before its name moves back, and set down once the name is in place. Later moves
// must already be taken back, and hash_key is left to the caller.
template <u8 Us>
void unmake_move(Board* bitboard, const Move m, const UndoRecord& u) {
    Board& b = *bitboard;
    const SideView<Us> side{b};
    constexpr int base = SideView<Us>::base;
    constexpr int their_base = SideView<Us>::their_base;

    // The flag is restored for every move type, because make_move clears it every time. The
    // coordinates are restored only for a double pawn step, the one case that overwrites them.
    b.taking_passage_yes = u.taking_passage_yes;
    b.colour_move = Us;

    // The moving piece is read from the board, not from the word.
    const MoveFields f = fields_of(m);

    constexpr u8 Them = SideView<Us>::Them;
    // Flags come back only where make move may have cleared them.
    auto restore_own_rights = [&](int moved) {
        // The saved bytes are copied back rather than set to 1, so a right that was already lost
        // before this move stays lost.
        if (moved == PIECE_KING) {
            side.own_king_side() = king_side_castling<Us>(u);
            side.own_queen_side() = queen_side_castling<Us>(u);
        } else if (moved == PIECE_ROOK) {
            if (f.from == base) side.own_queen_side() = queen_side_castling<Us>(u);
            if (f.from == base + 7) side.own_king_side() = king_side_castling<Us>(u);
        }
    };
    auto restore_their_rights = [&] {
        if (f.captured == PIECE_ROOK) {
            if (f.to == their_base) side.their_queen_side() = queen_side_castling<Them>(u);
            if (f.to == their_base + 7) side.their_king_side() = king_side_castling<Them>(u);
        }
    };

    switch (f.type) {
    case MOVE_QUIET: {
        // Read before the name is carried back, while the target square still shows the mover.
        const int moved = side.own_names()[f.to];
        if (moved == PIECE_PAWN && f.to == f.from + 2 * SideView<Us>::forward) {
            b.taking_passage_x = u.taking_passage_x;
            b.taking_passage_y = u.taking_passage_y;
        } else {
            restore_own_rights(moved);
        }
        side.toggle_own(f.to);
        side.carry(f.to, f.from);
        side.toggle_own(f.from);
        break;
    }
    case MOVE_CAPTURE:
        restore_own_rights(side.own_names()[f.to]);
        restore_their_rights();
        side.toggle_own(f.to);
        side.carry(f.to, f.from);
        // The victim's name must return before toggle_opponent below, which uses it to pick the
        // bitboard. The mover's and opponent's names are separate arrays, so both can be edited on
        // this square.
        side.their_names()[f.to] = u8(f.captured);
        side.their_material() = u16(side.their_material() + piece_value[f.captured]);
        side.toggle_own(f.from);
        side.toggle_opponent(f.to);
        break;
    case MOVE_CASTLE_QUEEN_SIDE:
    case MOVE_CASTLE_KING_SIDE: {
        const int rook_from = f.type == MOVE_CASTLE_QUEEN_SIDE ? base : base + 7;
        const int rook_to = f.type == MOVE_CASTLE_QUEEN_SIDE ? base + 3 : base + 5;
        // Both rights are copied without a test, as castling cleared both.
        side.own_queen_side() = queen_side_castling<Us>(u);
        side.own_king_side() = king_side_castling<Us>(u);
        side.toggle_own(f.to);
        side.carry(f.to, f.from);
        side.toggle_own(f.from);
        // The rook returns the way the king did: lifted under its name, carried to the corner, set
        // down there.
        side.toggle_own(rook_to);
        side.carry(rook_to, rook_from);
        side.toggle_own(rook_from);
        break;
    }
    case MOVE_EN_PASSANT: {
        // Same square as in make_move: for Black landing on 20, the victim returns to 28.
        const int victim = f.to - SideView<Us>::forward;
        side.toggle_own(f.to);
        side.carry(f.to, f.from);
        side.their_names()[victim] = u8(f.captured);
        side.their_material() = u16(side.their_material() + piece_value[PIECE_PAWN]);
        side.toggle_own(f.from);
        side.toggle_opponent(victim);
        break;
    }
    case MOVE_PROMOTE_KNIGHT:
    case MOVE_PROMOTE_BISHOP:
    case MOVE_PROMOTE_ROOK:
    case MOVE_PROMOTE_QUEEN:
        side.toggle_own(f.to);
        // The promoted piece is identified by the name still on the target square, so its value
        // has to be taken off before that name is cleared.
        side.own_material() = u16(side.own_material() + piece_value[PIECE_PAWN] - piece_value[side.own_names()[f.to]]);
        side.own_names()[f.from] = PIECE_PAWN;
        side.own_names()[f.to] = 0;
        side.toggle_own(f.from);
        break;
    case MOVE_CAPTURE_PROMOTE_KNIGHT:
    case MOVE_CAPTURE_PROMOTE_BISHOP:
    case MOVE_CAPTURE_PROMOTE_ROOK:
    case MOVE_CAPTURE_PROMOTE_QUEEN:
        // Only the opponent's rights can have changed here, because the mover was a pawn.
        restore_their_rights();
        side.toggle_own(f.to);
        side.own_material() = u16(side.own_material() + piece_value[PIECE_PAWN] - piece_value[side.own_names()[f.to]]);
        side.their_material() = u16(side.their_material() + piece_value[f.captured]);
        side.own_names()[f.from] = PIECE_PAWN;
        side.their_names()[f.to] = u8(f.captured);
        side.own_names()[f.to] = 0;
        side.toggle_own(f.from);
        side.toggle_opponent(f.to);
        break;
    default: break;
    }
    // Rebuilt from the two restored colour sets, so no move type has to maintain it.
    b.all_piece = b.all_white_piece | b.all_black_piece;
}

template void unmake_move<WHITE>(Board*, Move, const UndoRecord&);
template void unmake_move<BLACK>(Board*, Move, const UndoRecord&);
