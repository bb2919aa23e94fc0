// SPDX-License-Identifier: GPL-3.0-or-later
#include "movegen/attacks.h"

#include "ground/table_memory.h"

const Bitboard* rook_attack_table = nullptr;
const Bitboard* bishop_attack_table = nullptr;
std::array<SliderLookup, 64> rook_lookup{};
std::array<SliderLookup, 64> bishop_lookup{};

namespace {

// A ray towards higher squares stops at its lowest blocker, one towards lower squares at its highest.
Bitboard up_ray(const attack_detail::Table& ray, int s, Bitboard occupancy) {
    const Bitboard blockers = ray[s] & occupancy;
    return blockers ? ray[s] ^ ray[lowest_square(blockers)] : ray[s];
}

Bitboard down_ray(const attack_detail::Table& ray, int s, Bitboard occupancy) {
    const Bitboard blockers = ray[s] & occupancy;
    return blockers ? ray[s] ^ ray[63 - std::countl_zero(blockers)] : ray[s];
}

// Sets up each square's lookup on its slice of `table`, then stores every subset of the
// square's mask, walked by the carry trick (subtract the mask, keep what is in it), with
// its attack set, where the lookup will look for it.
template <Bitboard (*by_rays)(int, Bitboard)>
void fill(Bitboard* table, std::array<SliderLookup, 64>& lookup, const attack_detail::Table& masks,
          const std::array<Bitboard, 64>& magics, const std::array<u32, 65>& slice) {
    for (int s = 0; s < 64; ++s) {
        Bitboard* const attacks = table + slice[s];
        lookup[s] = {masks[s], magics[s], attacks, u32(64 - std::popcount(masks[s]))};
        const Bitboard mask = masks[s];
        Bitboard occupancy = 0;
        do {
            attacks[slider_index(lookup[s], occupancy)] = by_rays(s, occupancy);
            occupancy = (occupancy - mask) & mask;
        } while (occupancy);
    }
}

}  // namespace

Bitboard rook_attacks_by_rays(int s, Bitboard occupancy) {
    return up_ray(ray_north, s, occupancy) | up_ray(ray_east, s, occupancy) | down_ray(ray_south, s, occupancy) |
           down_ray(ray_west, s, occupancy);
}

Bitboard bishop_attacks_by_rays(int s, Bitboard occupancy) {
    return up_ray(ray_north_east, s, occupancy) | up_ray(ray_north_west, s, occupancy) |
           down_ray(ray_south_east, s, occupancy) | down_ray(ray_south_west, s, occupancy);
}

// Built once, kept for the whole process, in the lasting tables' memory (large pages where
// the system has them, which makes building the tables and reading them quicker).
void init_attack_tables() {
    if (rook_attack_table != nullptr) return;
    auto* const memory = static_cast<Bitboard*>(table_memory(sizeof(Bitboard) * (ROOK_TABLE_SIZE + BISHOP_TABLE_SIZE)));
    fill<rook_attacks_by_rays>(memory, rook_lookup, rook_mask, rook_magic, rook_slice);
    fill<bishop_attacks_by_rays>(memory + ROOK_TABLE_SIZE, bishop_lookup, bishop_mask, bishop_magic, bishop_slice);
    rook_attack_table = memory;
    bishop_attack_table = memory + ROOK_TABLE_SIZE;
}
