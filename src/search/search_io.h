// What the search asks of the program that runs it: a look at the waiting input, and the
// reports. The search knows nothing of the protocol; the program above it fills these in.
#pragma once

#include "board/board.h"
#include "movegen/move_word.h"
#include "search/pv.h"

struct SearchIo {
    // Reads one waiting line, if any, and acts on it: it may set the stop flag, answer, or
    // end the process. Called at the search's input checks only.
    void (*look_at_input)();
    // Before each root move; the number counts the moves searched so far, from 1.
    void (*report_currmove)(Move move, u8 move_number, u8 depth);
    // After each root move while no stop is pending: the root's best score and line so far,
    // its colour (the point of view), and the legal root moves made so far.
    void (*report_root_move)(i32 score, u8 depth, u8 colour, const PV_line& line, u64 nodes_root);
    // After each iteration: `colour` moves at the root, `line` is the iteration's line, of
    // which the first `shown` moves are written.
    void (*report_iteration)(const PV_line& line, u8 shown, u8 colour, u64 node_total, u8 depth, i32 score,
                             double elapsed);
    // Once, at the end. `searched`: whether any iteration ran.
    void (*report_bestmove)(Board* bitboard, const PV_line& line, bool searched);
};
