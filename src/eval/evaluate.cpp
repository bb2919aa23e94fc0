// The evaluation driver: picks the middle-game or the endgame form by material (no blending
// between them) and sums the king, pawn and piece terms.
#include "eval/evaluate.h"

#include "eval/pawn_eval.h"
#include "ground/table_memory.h"

namespace {

int evaluate_afresh(const Board* bitboard) {
    int accumulator = 0;
    u8 white_king_square = 0;
    u8 black_king_square = 0;
    if (bitboard->value_white_material > ENDGAME_MATERIAL && bitboard->value_black_material > ENDGAME_MATERIAL) {
        eval_king_middle_game(bitboard, accumulator, white_king_square, black_king_square);
        eval_pawns_middle_game(bitboard, accumulator, white_king_square, black_king_square);
    } else {
        eval_king_endgame(bitboard, accumulator, white_king_square, black_king_square);
        eval_pawns_endgame(bitboard, accumulator);
    }
    eval_pieces(bitboard, accumulator, white_king_square, black_king_square);
    return to_centipawns(accumulator);
}

// Everything the evaluation reads, exactly: which squares each colour holds, the three bits
// of the code of the piece on each square, and the two material sums.
struct Position {
    Bitboard white, black, code_1, code_2, code_4;
    u16 white_material, black_material;
    bool operator==(const Position&) const = default;
};

Position position_of(const Board& b) {
    auto both = [&](int code) { return b.white_piece[code] | b.black_piece[code]; };
    return {b.all_white_piece,
            b.all_black_piece,
            both(PIECE_PAWN) | both(PIECE_BISHOP) | both(PIECE_QUEEN),
            both(PIECE_KNIGHT) | both(PIECE_BISHOP) | both(PIECE_KING),
            both(PIECE_ROOK) | both(PIECE_QUEEN) | both(PIECE_KING),
            b.value_white_material,
            b.value_black_material};
}

struct EvalEntry {
    Position position;
    i32 score;
};

// A search evaluates the same position again and again (transpositions, re-searches), so
// scores are kept by the position they belong to. The key is the whole position, so a slot
// never answers for another one; zero-filled, every entry is right for the empty board.
constexpr int EVAL_CACHE_BITS = 13;
EvalEntry* eval_cache = nullptr;

}  // namespace

void init_eval_caches() {
    if (eval_cache == nullptr)
        eval_cache = static_cast<EvalEntry*>(table_memory(sizeof(EvalEntry) << EVAL_CACHE_BITS));
    init_pawn_cache();
}

int evaluate(const Board* bitboard) {
    if (eval_cache == nullptr) [[unlikely]]
        init_eval_caches();
    const Position p = position_of(*bitboard);
    const u64 mixed = p.white * 0x9E3779B97F4A7C15u ^ p.black * 0xC2B2AE3D27D4EB4Fu ^ p.code_1 * 0x165667B19E3779F9u ^
                      p.code_2 * 0xD6E8FEB86659FD93u ^ p.code_4 * 0xFF51AFD7ED558CCDu;
    EvalEntry& entry = eval_cache[mixed >> (64 - EVAL_CACHE_BITS)];
    if (!(entry.position == p)) entry = {p, evaluate_afresh(bitboard)};
    return entry.score;
}
