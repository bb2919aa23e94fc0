// SPDX-License-Identifier: GPL-3.0-or-later
// Pawn terms: placement, free files ahead, passed pawns and doubled pawns. They depend on the
// two pawn bitboards alone (and, for the placement, on which table applies), so the sums are
// kept in a small cache keyed by the pawns: a search meets the same pawn structure again and
// again. The breakdown counts its structure afresh with the same code, keeping the parts that
// the cache's sums fold together.
#include "eval/pawn_eval.h"

#include <array>
#include <bit>
#include <cstring>

#include "eval/evaluate.h"
#include "eval/pawn_table.h"
#include "ground/table_memory.h"

namespace {

using eval_detail::back_rank;
using eval_detail::SquareTable;

// The placement tables in the order of PawnPlacement.
constexpr const eval_detail::ColourTables* placement_tables[PAWN_PLACEMENTS] = {
    &pawn_centre_table, &pawn_king_side_table, &pawn_queen_side_table, &pawn_end_table};

// Middle game: the table follows the own king's wing on its first rank (a missing king counts
// as a1, so a kingless White uses the queen-side table).
template <u8 C>
PawnPlacement middle_game_placement(u8 king_square) {
    const Bitboard king_bit = Bitboard{1} << king_square;
    if (king_bit & back_rank<C>("fgh")) return KING_SIDE_PAWNS;
    if (king_bit & back_rank<C>("abc")) return QUEEN_SIDE_PAWNS;
    return CENTRE_PAWNS;
}

// One pawn's values under the four placement tables, or a colour's sums of them.
using PlacementRow = std::array<i32, PAWN_PLACEMENTS>;

// One colour's sums: the free-file, passed and doubled terms, and the placement under each
// table; positive when good for the colour.
struct ColourPawns {
    i32 structure;
    PlacementRow placement;
};

// The four placement tables side by side, so that a pawn adds its four values in one step.
constexpr std::array<std::array<PlacementRow, 64>, 2> placement_rows = [] {
    std::array<std::array<PlacementRow, 64>, 2> rows{};
    for (int c = 0; c < 2; ++c)
        for (int s = 0; s < 64; ++s)
            for (int p = 0; p < PAWN_PLACEMENTS; ++p) rows[c][s][p] = (*placement_tables[p])[c][s];
    return rows;
}();

// Every square strictly behind some pawn of `pawns` on its file, as colour C looks
// (towards C's own first rank): C's pawns standing there have one of `pawns` ahead.
template <u8 C>
Bitboard behind(Bitboard pawns) {
    Bitboard b = C == WHITE ? pawns >> 8 : pawns << 8;
    if constexpr (C == WHITE) {
        b |= b >> 8;
        b |= b >> 16;
        b |= b >> 32;
    } else {
        b |= b << 8;
        b |= b << 16;
        b |= b << 32;
    }
    return b;
}

// The same terms as looking at each pawn's file and its neighbours in turn, taken for all
// pawns at once: a pawn blocked on its own file earns nothing; an unblocked one earns a bonus
// for its file and for each neighbour file without an enemy pawn ahead (an edge pawn counts
// its missing neighbour as free), and with both neighbours free it is passed.
template <u8 C, class Tally>
ColourPawns colour_pawns(Bitboard own, Bitboard enemy, Tally& tally) {
    ColourPawns sums{};
    for (Bitboard pawns = own; pawns;) {
        const PlacementRow& row = placement_rows[C][pop_lowest(pawns)];
        for (int p = 0; p < PAWN_PLACEMENTS; ++p) sums.placement[p] += row[p];
    }

    const Bitboard blocked = behind<C>(enemy);
    const Bitboard open = own & ~blocked;
    // Bit s of (blocked >> 1) is square s + 1's; a pawn on the h-file has no such neighbour.
    const Bitboard right_free = open & ~FILE_H & ~(blocked >> 1);
    const Bitboard left_free = open & ~FILE_A & ~(blocked << 1);
    sums.structure = FREE_FILE_BONUS * (std::popcount(open) + std::popcount(right_free) + std::popcount(left_free));
    tally.add(C, FREE_FILES, sums.structure);
    for (Bitboard passed = open & (right_free | FILE_H) & (left_free | FILE_A); passed;) {
        const int s = pop_lowest(passed);
        sums.structure += passed_pawn_table[C][s];
        tally.add(C, PASSED_PAWNS, passed_pawn_table[C][s]);
    }

    // A file holds two or more pawns when one of them has another behind it.
    Bitboard doubled = own & behind<C ^ 1>(own);
    doubled |= doubled >> 32;
    doubled |= doubled >> 16;
    doubled |= doubled >> 8;
    const int doubled_files = DOUBLED_PAWN_PENALTY * std::popcount(doubled & RANK_1);
    sums.structure -= doubled_files;
    tally.add(C, DOUBLED_PAWNS, -doubled_files);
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
    if (entry.white_pawns != white || entry.black_pawns != black) {
        NoTally none;
        entry = {white, black, {colour_pawns<BLACK>(black, white, none), colour_pawns<WHITE>(white, black, none)}};
    }
    return entry;
}

int pawn_sums(const Board& b, PawnPlacement white, PawnPlacement black) {
    const PawnEntry& e = pawn_entry(b);
    return e.colour[WHITE].placement[white] + e.colour[WHITE].structure -
           (e.colour[BLACK].placement[black] + e.colour[BLACK].structure);
}

// Colour C's share counted afresh with its parts kept: what the cache's entry holds for C.
template <u8 C>
int tallied_colour_pawns(const Board& b, PawnPlacement table, TermTally& tally) {
    const ColourPawns sums = colour_pawns<C>(pieces_of<C>(b)[PIECE_PAWN], pieces_of<C ^ 1>(b)[PIECE_PAWN], tally);
    tally.add(C, PAWN_PLACEMENT, sums.placement[table]);
    tally.pawn_table(C, table);
    return sums.placement[table] + sums.structure;
}

int pawn_sums(const Board& b, PawnPlacement white, PawnPlacement black, TermTally& tally) {
    return tallied_colour_pawns<WHITE>(b, white, tally) - tallied_colour_pawns<BLACK>(b, black, tally);
}

}  // namespace

void eval_pawns_middle_game(const Board* bitboard, int& accumulator, u8 white_king_square, u8 black_king_square) {
    accumulator += pawn_sums(*bitboard, middle_game_placement<WHITE>(white_king_square),
                             middle_game_placement<BLACK>(black_king_square));
}

void eval_pawns_endgame(const Board* bitboard, int& accumulator) {
    accumulator += pawn_sums(*bitboard, ENDGAME_PAWNS, ENDGAME_PAWNS);
}

void eval_pawns_middle_game(const Board* bitboard, int& accumulator, u8 white_king_square, u8 black_king_square,
                            TermTally& tally) {
    accumulator += pawn_sums(*bitboard, middle_game_placement<WHITE>(white_king_square),
                             middle_game_placement<BLACK>(black_king_square), tally);
}

void eval_pawns_endgame(const Board* bitboard, int& accumulator, TermTally& tally) {
    accumulator += pawn_sums(*bitboard, ENDGAME_PAWNS, ENDGAME_PAWNS, tally);
}

void init_pawn_cache() {
    if (pawn_cache == nullptr) pawn_cache = static_cast<PawnEntry*>(table_memory(PAWN_CACHE_BYTES));
}

void clear_pawn_cache() {
    if (pawn_cache != nullptr) std::memset(static_cast<void*>(pawn_cache), 0, PAWN_CACHE_BYTES);
}
