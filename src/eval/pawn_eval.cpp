// Pawn terms: placement, free files ahead, passed pawns and doubled pawns. They depend on the
// two pawn bitboards alone (and, for the placement, on which table applies), so the sums are
// kept in a small cache keyed by the pawns: a search meets the same pawn structure again and
// again.
#include "eval/pawn_eval.h"

#include <bit>
#include <cstring>

#include "eval/evaluate.h"
#include "eval/pawn_table.h"
#include "ground/table_memory.h"

namespace {

using eval_detail::back_rank;
using eval_detail::SquareTable;

// Which placement table applies to a colour's pawns.
enum Placement : u8 { CENTRE, KING_SIDE, QUEEN_SIDE, ENDGAME, PLACEMENTS };

constexpr const eval_detail::ColourTables* placement_tables[PLACEMENTS] = {&pawn_centre_table, &pawn_king_side_table,
                                                                           &pawn_queen_side_table, &pawn_end_table};

// Middle game: the table follows the own king's wing on its first rank (a missing king counts
// as a1, so a kingless White uses the queen-side table).
template <u8 C>
Placement middle_game_placement(u8 king_square) {
    const Bitboard king_bit = Bitboard{1} << king_square;
    if (king_bit & back_rank<C>("fgh")) return KING_SIDE;
    if (king_bit & back_rank<C>("abc")) return QUEEN_SIDE;
    return CENTRE;
}

// One colour's sums: the free-file, passed and doubled terms, and the placement under each
// table; positive when good for the colour.
struct ColourPawns {
    i32 structure;
    i32 placement[PLACEMENTS];
};

template <u8 C>
ColourPawns colour_pawns(Bitboard own, Bitboard enemy) {
    const auto& front_span = C == WHITE ? white_front_span : black_front_span;
    ColourPawns sums{};
    for (Bitboard pawns = own; pawns;) {
        const int s = pop_lowest(pawns);
        const int file = file_of(s);
        for (int p = 0; p < PLACEMENTS; ++p) sums.placement[p] += (*placement_tables[p])[C][s];
        // Blocked on its own file: the neighbouring files are not looked at.
        if (front_span[s] & enemy) continue;
        sums.structure += FREE_FILE_BONUS;
        // An edge pawn has one neighbour file, so it starts one free file up.
        int free_files = file == 0 || file == 7;
        if (file != 7 && !(front_span[s + 1] & enemy)) {
            sums.structure += FREE_FILE_BONUS;
            ++free_files;
        }
        if (file != 0 && !(front_span[s - 1] & enemy)) {
            sums.structure += FREE_FILE_BONUS;
            ++free_files;
        }
        if (free_files == 2) sums.structure += passed_pawn_table[C][s];
    }
    for (int file = 0; file < 8; ++file)
        if (std::popcount(own & (FILE_A << file)) > 1) sums.structure -= DOUBLED_PAWN_PENALTY;
    return sums;
}

struct PawnEntry {
    Bitboard white_pawns;
    Bitboard black_pawns;
    ColourPawns colour[2];
};

// 4096 entries, replaced whenever another structure falls in the slot. Zero-filled, every
// entry is right for the board without pawns.
constexpr int PAWN_CACHE_BITS = 12;
constexpr std::size_t PAWN_CACHE_BYTES = sizeof(PawnEntry) << PAWN_CACHE_BITS;
PawnEntry* pawn_cache = nullptr;

const PawnEntry& pawn_entry(const Board& b) {
    if (pawn_cache == nullptr) [[unlikely]]
        init_pawn_cache();  // the engine lays it out at start-up; a test may not have
    const Bitboard white = b.white_piece[PIECE_PAWN], black = b.black_piece[PIECE_PAWN];
    const u64 mixed = white * 0x9E3779B97F4A7C15u ^ black * 0xC2B2AE3D27D4EB4Fu;
    PawnEntry& entry = pawn_cache[mixed >> (64 - PAWN_CACHE_BITS)];
    if (entry.white_pawns != white || entry.black_pawns != black)
        entry = {white, black, {colour_pawns<BLACK>(black, white), colour_pawns<WHITE>(white, black)}};
    return entry;
}

int pawn_sums(const Board& b, Placement white, Placement black) {
    const PawnEntry& e = pawn_entry(b);
    return e.colour[WHITE].placement[white] + e.colour[WHITE].structure -
           (e.colour[BLACK].placement[black] + e.colour[BLACK].structure);
}

}  // namespace

void eval_pawns_middle_game(const Board* bitboard, int& accumulator, u8 white_king_square, u8 black_king_square) {
    accumulator += pawn_sums(*bitboard, middle_game_placement<WHITE>(white_king_square),
                             middle_game_placement<BLACK>(black_king_square));
}

void eval_pawns_endgame(const Board* bitboard, int& accumulator) {
    accumulator += pawn_sums(*bitboard, ENDGAME, ENDGAME);
}

void init_pawn_cache() {
    if (pawn_cache == nullptr) pawn_cache = static_cast<PawnEntry*>(table_memory(PAWN_CACHE_BYTES));
}

void clear_pawn_cache() {
    if (pawn_cache != nullptr) std::memset(static_cast<void*>(pawn_cache), 0, PAWN_CACHE_BYTES);
}
