// SPDX-License-Identifier: GPL-3.0-or-later
// Attack sets for every piece: leaper and pawn tables are constant data; rook and bishop
// attacks come from magic-bitboard tables that init_attack_tables() fills once at start-up.
// Slider results include the first blocker in each direction, whoever owns it.
#pragma once

#include <array>

#include "board/bitboard.h"
#include "movegen/magics.h"
#include "movegen/slider_index.h"

namespace attack_detail {

using Table = std::array<Bitboard, 64>;

template <std::size_t N>
constexpr Table leaper(const int (&steps)[N][2]) {
    Table t{};
    for (int s = 0; s < 64; ++s)
        for (const auto& step : steps)
            if (on_board(file_of(s) + step[0], rank_of(s) + step[1]))
                t[s] |= Bitboard{1} << (s + step[0] + 8 * step[1]);
    return t;
}

constexpr Table ray(int df, int dr) {
    Table t{};
    for (int s = 0; s < 64; ++s)
        for (int f = file_of(s) + df, r = rank_of(s) + dr; on_board(f, r); f += df, r += dr)
            t[s] |= Bitboard{1} << (8 * r + f);
    return t;
}

// Pawns on the first or last rank attack nothing.
constexpr Table pawn(int forward) {
    Table t{};
    for (int s = 8; s < 56; ++s) {
        if (file_of(s) > 0) t[s] |= Bitboard{1} << (s + forward - 1);
        if (file_of(s) < 7) t[s] |= Bitboard{1} << (s + forward + 1);
    }
    return t;
}

// The squares that can block a slider: its rays without the board's edge squares.
constexpr Table slider_mask(bool rook) {
    Table t{};
    for (int s = 0; s < 64; ++s) {
        const int dirs[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        const int diag[4][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
        for (const auto& d : rook ? dirs : diag)
            for (int f = file_of(s) + d[0], r = rank_of(s) + d[1]; on_board(f + d[0], r + d[1]); f += d[0], r += d[1])
                t[s] |= Bitboard{1} << (8 * r + f);
    }
    return t;
}

constexpr int king_steps[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
constexpr int knight_steps[8][2] = {{-2, -1}, {-1, -2}, {1, -2}, {2, -1}, {-2, 1}, {-1, 2}, {1, 2}, {2, 1}};

}  // namespace attack_detail

inline constexpr attack_detail::Table king_attacks = attack_detail::leaper(attack_detail::king_steps);
inline constexpr attack_detail::Table knight_attacks = attack_detail::leaper(attack_detail::knight_steps);
inline constexpr attack_detail::Table white_pawn_attacks = attack_detail::pawn(8);
inline constexpr attack_detail::Table black_pawn_attacks = attack_detail::pawn(-8);

inline constexpr attack_detail::Table ray_north = attack_detail::ray(0, 1);
inline constexpr attack_detail::Table ray_south = attack_detail::ray(0, -1);
inline constexpr attack_detail::Table ray_east = attack_detail::ray(1, 0);
inline constexpr attack_detail::Table ray_west = attack_detail::ray(-1, 0);
inline constexpr attack_detail::Table ray_north_east = attack_detail::ray(1, 1);
inline constexpr attack_detail::Table ray_north_west = attack_detail::ray(-1, 1);
inline constexpr attack_detail::Table ray_south_east = attack_detail::ray(1, -1);
inline constexpr attack_detail::Table ray_south_west = attack_detail::ray(-1, -1);

inline constexpr attack_detail::Table rook_mask = attack_detail::slider_mask(true);
inline constexpr attack_detail::Table bishop_mask = attack_detail::slider_mask(false);

namespace attack_detail {

// Where each square's slice begins in its table, and the table's size.
constexpr std::array<u32, 65> slice_offsets(const Table& masks) {
    std::array<u32, 65> offsets{};
    for (int s = 0; s < 64; ++s) offsets[s + 1] = offsets[s] + (u32(1) << std::popcount(masks[s]));
    return offsets;
}

}  // namespace attack_detail

inline constexpr std::array<u32, 65> rook_slice = attack_detail::slice_offsets(rook_mask);
inline constexpr std::array<u32, 65> bishop_slice = attack_detail::slice_offsets(bishop_mask);
constexpr u32 ROOK_TABLE_SIZE = rook_slice[64];      // 102400 attack sets
constexpr u32 BISHOP_TABLE_SIZE = bishop_slice[64];  // 5248

// Filled by init_attack_tables; both tables share one block of memory from the system.
extern const Bitboard* rook_attack_table;
extern const Bitboard* bishop_attack_table;
extern std::array<SliderLookup, 64> rook_lookup;
extern std::array<SliderLookup, 64> bishop_lookup;

void init_attack_tables();

// Slow reference attack sets, walked ray by ray; they fill the magic tables.
Bitboard rook_attacks_by_rays(int s, Bitboard occupancy);
Bitboard bishop_attacks_by_rays(int s, Bitboard occupancy);

inline Bitboard slider_attacks(const SliderLookup& l, Bitboard occupancy) {
    return l.attacks[slider_index(l, occupancy)];
}

inline Bitboard rook_attacks(int s, Bitboard occupancy) { return slider_attacks(rook_lookup[s], occupancy); }
inline Bitboard bishop_attacks(int s, Bitboard occupancy) { return slider_attacks(bishop_lookup[s], occupancy); }

inline Bitboard queen_attacks(int s, Bitboard occupancy) {
    return rook_attacks(s, occupancy) | bishop_attacks(s, occupancy);
}
