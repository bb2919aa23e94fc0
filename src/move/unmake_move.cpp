#include "move/unmake_move.h"

#include "move/side_view.h"

template <u8 Us>
void unmake_move(Board* bitboard, const Move m, const UndoRecord& u) {
    Board& b = *bitboard;
    const SideView<Us> side{b};
    constexpr int base = SideView<Us>::base;
    constexpr int their_base = SideView<Us>::their_base;

    b.taking_passage_yes = u.taking_passage_yes;
    b.colour_move = Us;

    const int from = move_from(m);
    const int to = move_to(m);
    const int type = move_type(m);
    const int captured = move_captured(m);

    constexpr u8 Them = SideView<Us>::Them;
    // Flags come back only where make move may have cleared them.
    auto restore_own_rights = [&](int moved) {
        if (moved == PIECE_KING) {
            side.own_king_side() = king_side_castling<Us>(u);
            side.own_queen_side() = queen_side_castling<Us>(u);
        } else if (moved == PIECE_ROOK) {
            if (from == base) side.own_queen_side() = queen_side_castling<Us>(u);
            if (from == base + 7) side.own_king_side() = king_side_castling<Us>(u);
        }
    };
    auto restore_their_rights = [&] {
        if (captured == PIECE_ROOK) {
            if (to == their_base) side.their_queen_side() = queen_side_castling<Them>(u);
            if (to == their_base + 7) side.their_king_side() = king_side_castling<Them>(u);
        }
    };

    switch (type) {
    case MOVE_QUIET: {
        const int moved = side.own_names()[to];
        if (moved == PIECE_PAWN && to == from + 2 * SideView<Us>::forward) {
            b.taking_passage_x = u.taking_passage_x;
            b.taking_passage_y = u.taking_passage_y;
        } else {
            restore_own_rights(moved);
        }
        side.toggle_own(to);
        side.carry(to, from);
        side.toggle_own(from);
        break;
    }
    case MOVE_CAPTURE:
        restore_own_rights(side.own_names()[to]);
        restore_their_rights();
        side.toggle_own(to);
        side.carry(to, from);
        side.their_names()[to] = u8(captured);
        side.their_material() = u16(side.their_material() + piece_value[captured]);
        side.toggle_own(from);
        side.toggle_opponent(to);
        break;
    case MOVE_CASTLE_QUEEN_SIDE:
    case MOVE_CASTLE_KING_SIDE: {
        const int rook_from = type == MOVE_CASTLE_QUEEN_SIDE ? base : base + 7;
        const int rook_to = type == MOVE_CASTLE_QUEEN_SIDE ? base + 3 : base + 5;
        side.own_queen_side() = queen_side_castling<Us>(u);
        side.own_king_side() = king_side_castling<Us>(u);
        side.toggle_own(to);
        side.carry(to, from);
        side.toggle_own(from);
        side.toggle_own(rook_to);
        side.carry(rook_to, rook_from);
        side.toggle_own(rook_from);
        break;
    }
    case MOVE_EN_PASSANT: {
        const int victim = to - SideView<Us>::forward;
        side.toggle_own(to);
        side.carry(to, from);
        side.their_names()[victim] = u8(captured);
        side.their_material() = u16(side.their_material() + piece_value[PIECE_PAWN]);
        side.toggle_own(from);
        side.toggle_opponent(victim);
        break;
    }
    case MOVE_PROMOTE_KNIGHT:
    case MOVE_PROMOTE_BISHOP:
    case MOVE_PROMOTE_ROOK:
    case MOVE_PROMOTE_QUEEN:
        side.toggle_own(to);
        side.own_material() = u16(side.own_material() + piece_value[PIECE_PAWN] - piece_value[side.own_names()[to]]);
        side.own_names()[from] = PIECE_PAWN;
        side.own_names()[to] = 0;
        side.toggle_own(from);
        break;
    case MOVE_CAPTURE_PROMOTE_KNIGHT:
    case MOVE_CAPTURE_PROMOTE_BISHOP:
    case MOVE_CAPTURE_PROMOTE_ROOK:
    case MOVE_CAPTURE_PROMOTE_QUEEN:
        restore_their_rights();
        side.toggle_own(to);
        side.own_material() = u16(side.own_material() + piece_value[PIECE_PAWN] - piece_value[side.own_names()[to]]);
        side.their_material() = u16(side.their_material() + piece_value[captured]);
        side.own_names()[from] = PIECE_PAWN;
        side.their_names()[to] = u8(captured);
        side.own_names()[to] = 0;
        side.toggle_own(from);
        side.toggle_opponent(to);
        break;
    default:
        break;
    }
    b.all_piece = b.all_white_piece | b.all_black_piece;
}

template void unmake_move<WHITE>(Board*, Move, const UndoRecord&);
template void unmake_move<BLACK>(Board*, Move, const UndoRecord&);
