// SPDX-License-Identifier: GPL-3.0-or-later
#include "move/move_key.h"

// Turns the old key into the new one by XOR: a term is applied when it belongs to only one of the
// two positions, so the mover's old square cancels out and its new square comes in. Piece codes
// come from the move word, while the board and undo supply the castling and en-passant state after
// and before. It therefore has to run between make_move and unmake_move, with hash_key still
// holding the old key.
template <u8 Us>
void hash_key_after_move(const PositionKeys& keys, Board* bitboard, const Move m, const UndoRecord& undo) {
    constexpr u8 Them = Us ^ 1;
    // The rook's corner and the squares of a castling move lie on the mover's first rank.
    constexpr int base = Us == WHITE ? 0 : 56;
    // For White, a target of 44 gives the victim's square 36; for Black, 20 gives 28.
    constexpr int behind = Us == WHITE ? -8 : 8;  // from an en-passant target to its victim
    Board& b = *bitboard;
    const MoveFields f = fields_of(m);
    const auto& mover = keys.piece[Us];
    const auto& other = keys.piece[Them];

    u64 k = b.hash_key;
    switch (f.type) {
    case MOVE_QUIET: k ^= mover[f.piece][f.from] ^ mover[f.piece][f.to]; break;
    case MOVE_CAPTURE: k ^= mover[f.piece][f.from] ^ mover[f.piece][f.to] ^ other[f.captured][f.to]; break;
    case MOVE_CASTLE_QUEEN_SIDE:
        k ^= mover[f.piece][f.from] ^ mover[f.piece][f.to] ^ mover[PIECE_ROOK][base] ^ mover[PIECE_ROOK][base + 3];
        break;
    case MOVE_CASTLE_KING_SIDE:
        k ^= mover[f.piece][f.from] ^ mover[f.piece][f.to] ^ mover[PIECE_ROOK][base + 7] ^ mover[PIECE_ROOK][base + 5];
        break;
    case MOVE_EN_PASSANT: k ^= mover[f.piece][f.from] ^ mover[f.piece][f.to] ^ other[f.captured][f.to + behind]; break;
    case MOVE_PROMOTE_KNIGHT:
    case MOVE_PROMOTE_BISHOP:
    case MOVE_PROMOTE_ROOK:
    case MOVE_PROMOTE_QUEEN: k ^= mover[f.piece][f.from] ^ mover[promoted_piece(f.type)][f.to]; break;
    case MOVE_CAPTURE_PROMOTE_KNIGHT:
    case MOVE_CAPTURE_PROMOTE_BISHOP:
    case MOVE_CAPTURE_PROMOTE_ROOK:
    case MOVE_CAPTURE_PROMOTE_QUEEN:
        k ^= mover[f.piece][f.from] ^ other[f.captured][f.to] ^ mover[promoted_piece(f.type)][f.to];
        break;
    default: break;
    }
    // One constant serves both directions, since applying it twice cancels it.
    k ^= key_white_move;
    // Only the rights that changed flip their constants.
    k ^= castling_terms(b.castling_K != undo.castling_K, b.castling_Q != undo.castling_Q,
                        b.castling_k != undo.castling_k, b.castling_q != undo.castling_q);
    // The old target leaves the key and the new one enters it. The flags are tested because the
    // coordinates are stale when the flag is clear.
    if (undo.taking_passage_yes) k ^= taking_passage_term(undo.taking_passage_x, undo.taking_passage_y);
    if (b.taking_passage_yes) k ^= taking_passage_term(b.taking_passage_x, b.taking_passage_y);
    b.hash_key = k;
}

template void hash_key_after_move<WHITE>(const PositionKeys&, Board*, Move, const UndoRecord&);
template void hash_key_after_move<BLACK>(const PositionKeys&, Board*, Move, const UndoRecord&);

// Only reads the board and returns the new key, leaving hash_key and the side to move to the
// caller.
u64 key_after_pass(const Board* bitboard, u64 key) {
    if (bitboard->taking_passage_yes)
        key ^= taking_passage_term(bitboard->taking_passage_x, bitboard->taking_passage_y);
    return key ^ key_white_move;
}
