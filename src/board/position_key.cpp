#include "board/position_key.h"

u64 zobrist_piece[2][7][64];
u32 key_rand_state = 1;

namespace {

// A fixed linear congruential generator, so keys never depend on a platform library.
u64 key_rand() {
    key_rand_state = key_rand_state * 214013u + 2531011u;
    return (key_rand_state >> 16) & 0x7FFF;
}

u64 castling_terms(u8 K, u8 Q, u8 k, u8 q) {
    u64 key = 0;
    if (K) key ^= key_castling_K;
    if (Q) key ^= key_castling_Q;
    if (k) key ^= key_castling_k;
    if (q) key ^= key_castling_q;
    return key;
}

}  // namespace

void init_zobrist_keys() {
    for (int colour = 0; colour < 2; ++colour)
        for (int code = 1; code <= 6; ++code)
            for (int square = 0; square < 64; ++square) {
                u64 k = key_rand();
                k = (k << 12) ^ key_rand();
                k = (k << 16) ^ key_rand();
                k = (k << 16) ^ key_rand();
                k = (k << 15) ^ key_rand();
                zobrist_piece[colour][code][square] = k;
            }
}

void compute_hash_key(Board* bitboard) {
    const Board& b = *bitboard;
    u64 k = 0;
    for (int square = 0; square < 64; ++square) {
        if (b.white_name_from_coord[square]) k ^= zobrist_piece[WHITE][b.white_name_from_coord[square]][square];
        if (b.black_name_from_coord[square]) k ^= zobrist_piece[BLACK][b.black_name_from_coord[square]][square];
    }
    if (b.colour_move) k ^= key_white_move;
    k ^= castling_terms(b.castling_K, b.castling_Q, b.castling_k, b.castling_q);
    if (b.taking_passage_yes) k ^= taking_passage_term(b.taking_passage_x, b.taking_passage_y);
    bitboard->hash_key = k;
}

void hash_key_after_move(const MoveList& list, Board* bitboard, u8 colour, u8 index, UndoRecord undo) {
    Board& b = *bitboard;
    const Move m = list.moves[index];
    const int from = move_from(m);
    const int to = move_to(m);
    const int piece = move_piece(m);
    const int captured = move_captured(m);
    const int type = move_type(m);
    const auto& mover = zobrist_piece[colour];
    const auto& other = zobrist_piece[colour ^ 1];
    const int base = colour == WHITE ? 0 : 56;

    u64 k = b.hash_key;
    switch (type) {
    case MOVE_QUIET:
        k ^= mover[piece][from] ^ mover[piece][to];
        break;
    case MOVE_CAPTURE:
        k ^= mover[piece][from] ^ mover[piece][to] ^ other[captured][to];
        break;
    case MOVE_CASTLE_QUEEN_SIDE:
        k ^= mover[piece][from] ^ mover[piece][to] ^ mover[PIECE_ROOK][base] ^ mover[PIECE_ROOK][base + 3];
        break;
    case MOVE_CASTLE_KING_SIDE:
        k ^= mover[piece][from] ^ mover[piece][to] ^ mover[PIECE_ROOK][base + 7] ^ mover[PIECE_ROOK][base + 5];
        break;
    case MOVE_EN_PASSANT:
        k ^= mover[piece][from] ^ mover[piece][to] ^ other[captured][colour == WHITE ? to - 8 : to + 8];
        break;
    case MOVE_PROMOTE_KNIGHT:
    case MOVE_PROMOTE_BISHOP:
    case MOVE_PROMOTE_ROOK:
    case MOVE_PROMOTE_QUEEN:
        k ^= mover[piece][from] ^ mover[type - 10][to];
        break;
    case MOVE_CAPTURE_PROMOTE_KNIGHT:
    case MOVE_CAPTURE_PROMOTE_BISHOP:
    case MOVE_CAPTURE_PROMOTE_ROOK:
    case MOVE_CAPTURE_PROMOTE_QUEEN:
        k ^= mover[piece][from] ^ other[captured][to] ^ mover[type - 20][to];
        break;
    default:
        break;
    }
    k ^= key_white_move;
    // Only the rights that changed flip their constants.
    k ^= castling_terms(b.castling_K != undo.castling_K, b.castling_Q != undo.castling_Q,
                        b.castling_k != undo.castling_k, b.castling_q != undo.castling_q);
    if (undo.taking_passage_yes) k ^= taking_passage_term(undo.taking_passage_x, undo.taking_passage_y);
    if (b.taking_passage_yes) k ^= taking_passage_term(b.taking_passage_x, b.taking_passage_y);
    b.hash_key = k;
}
