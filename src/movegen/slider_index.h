// SPDX-License-Identifier: GPL-3.0-or-later
// Where an occupancy's attack set lies in a slider's slice of the attack table. The index
// has as many bits as the slider's mask has squares, so the slices lie packed one after
// another. The portable build gets it from the top bits of a product with a multiplier
// chosen so that no two occupancies with different attack sets meet; a build for
// x86-64-v3 (ORVEX_PEXT, set by the build for that variant alone) gathers the masked bits
// with BMI2's pext instead. The table is filled through the same function, so both give the
// same attack sets.
#pragma once

#include "board/bitboard.h"

#if defined(ORVEX_PEXT)
#include <immintrin.h>
#endif

// A slider's lookup on one square: the squares that can block it, its multiplier, and its
// slice of the attack table.
struct SliderLookup {
    Bitboard mask;
    Bitboard magic;
    const Bitboard* attacks;
    u32 shift;  // 64 - squares in the mask
};

inline u32 slider_index(const SliderLookup& l, Bitboard occupancy) {
#if defined(ORVEX_PEXT)
    return u32(_pext_u64(occupancy, l.mask));
#else
    return u32(((occupancy & l.mask) * l.magic) >> l.shift);
#endif
}
