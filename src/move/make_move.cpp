// SPDX-License-Identifier: GPL-3.0-or-later
#include "move/make_move.h"

#include "move/side_view.h"

// Plays m on the board in place. The old en-passant and castling bytes go into undo first, then
// the switch on the move type edits names, bitboards and material through SideView, and all_piece
// is rebuilt last. The toggles choose a piece bitboard by the name the square shows at that
// moment, so a piece is lifted before its name goes and set down after its name arrives.
// unmake_move needs the same move and undo to reverse this.
template <u8 Us>
void make_move(Board* bitboard, const Move m, UndoRecord& undo) {
    Board& b = *bitboard;
    const SideView<Us> side{b};
    constexpr int base = SideView<Us>::base;
    constexpr int their_base = SideView<Us>::their_base;

    // The values follow the member order of UndoRecord, queen side before king side. All are
    // bytes, so a swapped pair would still compile.
    undo = {b.taking_passage_yes, b.taking_passage_x, b.taking_passage_y, b.castling_Q,
            b.castling_K,         b.castling_q,       b.castling_k};
    b.taking_passage_yes = 0;  // x and y keep their values; they mean nothing without the flag
    b.colour_move = Us ^ 1;

    // The moving piece is read from the board, not from the word.
    const MoveFields f = fields_of(m);

    // A king move or a rook leaving its corner gives up castling on that side.
    auto lose_own_rights = [&](int moved) {
        if (moved == PIECE_KING) {
            side.own_queen_side() = 0;
            side.own_king_side() = 0;
        } else if (moved == PIECE_ROOK) {
            // For White the corners are squares 0 and 7, for Black 56 and 63. Clearing a right
            // that is already gone changes nothing.
            if (f.from == base) side.own_queen_side() = 0;
            if (f.from == base + 7) side.own_king_side() = 0;
        }
    };
    // A rook captured in its corner takes the opponent's right on that side with it.
    auto lose_their_rights = [&] {
        // Uses the captured code from the move word, because the name on the board is already
        // erased when this runs.
        if (f.captured == PIECE_ROOK) {
            if (f.to == their_base) side.their_queen_side() = 0;
            if (f.to == their_base + 7) side.their_king_side() = 0;
        }
    };

    switch (f.type) {
    case MOVE_QUIET: {
        side.toggle_own(f.from);
        side.carry(f.from, f.to);
        side.toggle_own(f.to);
        const int moved = side.own_names()[f.to];
        // A double step from 12 to 28 passes over square 20, so x becomes 4 and y becomes 2. The
        // flag is set whether or not an enemy pawn can capture there.
        if (moved == PIECE_PAWN && f.to == f.from + 2 * SideView<Us>::forward) {
            b.taking_passage_yes = 1;
            b.taking_passage_x = u8(file_of(f.from));
            b.taking_passage_y = u8(rank_of(f.from + SideView<Us>::forward));
        } else {
            lose_own_rights(moved);
        }
        break;
    }
    case MOVE_CAPTURE:
        side.toggle_own(f.from);
        side.toggle_opponent(f.to);
        // The value is looked up by the victim's name, so this and the toggle above must come
        // before the name is cleared.
        side.their_material() = u16(side.their_material() - piece_value[side.their_names()[f.to]]);
        side.their_names()[f.to] = 0;
        side.carry(f.from, f.to);
        side.toggle_own(f.to);
        lose_own_rights(side.own_names()[f.to]);
        lose_their_rights();
        break;
    case MOVE_CASTLE_QUEEN_SIDE:
    case MOVE_CASTLE_KING_SIDE: {
        // White's rook goes from 0 to 3 or from 7 to 5, Black's from 56 to 59 or from 63 to 61.
        const int rook_from = f.type == MOVE_CASTLE_QUEEN_SIDE ? base : base + 7;
        const int rook_to = f.type == MOVE_CASTLE_QUEEN_SIDE ? base + 3 : base + 5;
        side.toggle_own(f.from);
        side.carry(f.from, f.to);
        side.toggle_own(f.to);
        side.toggle_own(rook_from);
        side.carry(rook_from, rook_to);
        side.toggle_own(rook_to);
        side.own_queen_side() = 0;
        side.own_king_side() = 0;
        break;
    }
    case MOVE_EN_PASSANT: {
        // The captured pawn stands behind the target square: a White capture landing on 44 removes
        // the pawn on 36.
        const int victim = f.to - SideView<Us>::forward;
        side.toggle_own(f.from);
        side.carry(f.from, f.to);
        side.toggle_opponent(victim);
        side.their_material() = u16(side.their_material() - piece_value[PIECE_PAWN]);
        side.their_names()[victim] = 0;
        side.toggle_own(f.to);
        break;
    }
    case MOVE_PROMOTE_KNIGHT:
    case MOVE_PROMOTE_BISHOP:
    case MOVE_PROMOTE_ROOK:
    case MOVE_PROMOTE_QUEEN: {
        const int promoted = promoted_piece(f.type);
        side.toggle_own(f.from);
        // The new name is written directly instead of carried, so the first toggle clears the pawn
        // bitboard and the last one sets the promoted piece's.
        side.own_names()[f.to] = u8(promoted);
        side.own_names()[f.from] = 0;
        side.own_material() = u16(side.own_material() + piece_value[promoted] - piece_value[PIECE_PAWN]);
        side.toggle_own(f.to);
        break;
    }
    case MOVE_CAPTURE_PROMOTE_KNIGHT:
    case MOVE_CAPTURE_PROMOTE_BISHOP:
    case MOVE_CAPTURE_PROMOTE_ROOK:
    case MOVE_CAPTURE_PROMOTE_QUEEN: {
        const int promoted = promoted_piece(f.type);
        side.toggle_own(f.from);
        side.toggle_opponent(f.to);
        side.own_material() = u16(side.own_material() + piece_value[promoted] - piece_value[PIECE_PAWN]);
        side.their_material() = u16(side.their_material() - piece_value[side.their_names()[f.to]]);
        side.own_names()[f.to] = u8(promoted);
        side.their_names()[f.to] = 0;
        side.own_names()[f.from] = 0;
        side.toggle_own(f.to);
        lose_their_rights();
        break;
    }
    default: break;
    }
    // Needs both colour sets in their final state, so it follows the switch.
    b.all_piece = b.all_white_piece | b.all_black_piece;
}

template void make_move<WHITE>(Board*, Move, UndoRecord&);
template void make_move<BLACK>(Board*, Move, UndoRecord&);
