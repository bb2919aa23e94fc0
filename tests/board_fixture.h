// SPDX-License-Identifier: GPL-3.0-or-later
// Shared helpers of the in-process tests: tables built once, positions set up from FEN.
#pragma once

#include <string>

#include "board/board.h"
#include "board/fen.h"
#include "board/material.h"
#include "board/position_key.h"
#include "eval/evaluate.h"
#include "ground/output.h"
#include "movegen/attacks.h"

inline void init_tables_once() {
    static const bool done = [] {
        init_attack_tables();
        init_eval_caches();
        return true;
    }();
    (void)done;
}

// The board the in-process tests set their positions up on.
inline Board board{};

// The keys a first "uci" makes.
inline const PositionKeys& first_keys() {
    static const PositionKeys keys = [] {
        PositionKeys k;
        k.generate();
        return k;
    }();
    return keys;
}

// Sets up the tests' board from a bare FEN, with the material sums a search would set.
// Returns what the reader wrote (normally nothing).
inline std::string set_position(const std::string& fen) {
    init_tables_once();
    std::string written;
    output_capture(&written);
    read_fen(&board, "position fen " + fen);
    output_capture(nullptr);
    board.value_white_material = count_material_white(&board);
    board.value_black_material = count_material_black(&board);
    return written;
}

inline std::string square_text(int s) { return {char('a' + (s & 7)), char('1' + (s >> 3))}; }
