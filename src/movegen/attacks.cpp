#include "movegen/attacks.h"

// Any multipliers work whose 12-bit (rook) or 9-bit (bishop) index never maps two
// occupancies with different attack sets to one slot; these were found by a random search.
const Bitboard rook_magic[64] = {
    0x0080001020400080, 0x0040001000200040, 0x2180041001842001, 0x0080045000028088,
    0x0400400c22040002, 0x0010008700320400, 0x0024020120300088, 0x0080002040800100,
    0x1000500480010011, 0x0002340209201012, 0x8480080422206008, 0x0020100002000400,
    0x600a010080082010, 0x2900230400060088, 0x1400101044810012, 0x0002100420230010,
    0x0091100800e08080, 0x222c080080580600, 0x0100088010100460, 0x0000220040081000,
    0x2021020028848a00, 0x0490008044000200, 0x0400200c00400080, 0x0050005004228100,
    0x4004100240004020, 0x0800101004000800, 0x0010020020880004, 0x0000402001021c14,
    0x0000040080080080, 0x0022008810388400, 0x0000004102012083, 0x0000850012002840,
    0x202c400c20800480, 0x0091804904840064, 0x0488210028103000, 0xe400040020200201,
    0x12000200a6000401, 0x0a01040600100080, 0x8200460104800042, 0x0040012002480088,
    0x0008324000208000, 0x021000d012020400, 0xc000082000841a00, 0x000c0200328c0208,
    0x0000802101400400, 0x0c00412080100104, 0x0000022004081200, 0xa0a0002081014002,
    0x0040408230a00018, 0x0000424c20467760, 0x089000800804e120, 0x08081a5008040018,
    0x0100080040091008, 0x0189001a00840008, 0x32003080401a0410, 0x1001800020064010,
    0x00fffcddfced714a, 0x0203800890220442, 0x0424108120080442, 0x0400104024040202,
    0x0004080003001101, 0x10000a0009008402, 0x040011148a020044, 0x0001fffaabfad1a2,
};

const Bitboard bishop_magic[64] = {
    0x0002020202020200, 0x0002020202020000, 0x40040022a1800042, 0x0200290120301102,
    0x00008208a4002e04, 0x1000404840120012, 0x1010092402020020, 0x0000104104104000,
    0x1002008142821c10, 0x00200400400a0194, 0x1110020893000428, 0x504c410051020008,
    0x26200208060c0100, 0x200000b00c030020, 0x0000008022a30400, 0x8100384618449000,
    0x04a0408408401658, 0x201000c284000c08, 0x0010800908008080, 0x0806280404021004,
    0x0200104100400220, 0x104010021d00209a, 0x80000420110ce010, 0x0111480008080404,
    0x4220080080665a00, 0x8054200030020050, 0x000040106240130a, 0x0894080000220040,
    0x0000840000802000, 0x4043c08040120408, 0x6230140000520080, 0x004c090142402a10,
    0x0408020250884810, 0x0244441008050448, 0x1100201002004100, 0x0040020084080080,
    0xa010008200202200, 0x0920003210810100, 0x081d0081a00230d0, 0x2800110100254860,
    0x0408301651090042, 0x0004100801110848, 0x000011020c000606, 0x0420004401002020,
    0x2010024204000200, 0x0082003003810100, 0x1202020448d44140, 0x0001005086000108,
    0x0800080520e410c6, 0x182040c030500800, 0x6400040860100000, 0x0001086011080140,
    0x2001030200390280, 0x00800251c4010043, 0x0040c89818084102, 0x00100c0280105080,
    0x0000104104104000, 0x0000110010500b10, 0x0000024081160200, 0x4800090000402488,
    0x0000201101041100, 0x0a00001c25002020, 0x101200480c031030, 0x0002020202020200,
};

Bitboard rook_attack_table[64 * 4096];
Bitboard bishop_attack_table[64 * 512];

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

Bitboard occupancy_from_index(const int* list, int n, int k) {
    Bitboard occupancy = 0;
    for (int i = 0; i < n; ++i)
        if (k & (1 << i)) occupancy |= square_bit[list[i]];
    return occupancy;
}

void fill(Bitboard* table, int slots, const attack_detail::Table& mask, const Bitboard* magic, int shift,
          Bitboard (*by_rays)(int, Bitboard)) {
    for (int s = 0; s < 64; ++s) {
        int list[12];
        int n = 0;
        for (Bitboard m = mask[s]; m;) list[n++] = pop_lowest(m);
        for (int k = 0; k < (1 << n); ++k) {
            const Bitboard occupancy = occupancy_from_index(list, n, k);
            table[s * slots + ((occupancy * magic[s]) >> shift)] = by_rays(s, occupancy);
        }
    }
}

}  // namespace

Bitboard rook_attacks_by_rays(int s, Bitboard occupancy) {
    return up_ray(ray_north, s, occupancy) | up_ray(ray_east, s, occupancy) |
           down_ray(ray_south, s, occupancy) | down_ray(ray_west, s, occupancy);
}

Bitboard bishop_attacks_by_rays(int s, Bitboard occupancy) {
    return up_ray(ray_north_east, s, occupancy) | up_ray(ray_north_west, s, occupancy) |
           down_ray(ray_south_east, s, occupancy) | down_ray(ray_south_west, s, occupancy);
}

void init_attack_tables() {
    fill(bishop_attack_table, 512, bishop_mask, bishop_magic, BISHOP_SHIFT, bishop_attacks_by_rays);
    fill(rook_attack_table, 4096, rook_mask, rook_magic, ROOK_SHIFT, rook_attacks_by_rays);
}
