// What the engine tells the interface during a search: "info currmove" before each root
// move, the root-move line after it, the iteration line, and the final "bestmove".
#pragma once

#include "board/board.h"
#include "movegen/move_word.h"
#include "search/pv.h"
#include "uci/move_text.h"

// Score and depth of the last root-move line written; they persist across searches.
extern i32 last_report_score;
extern u8 last_report_depth;

void report_currmove(Move move, u8 move_number, u8 depth);
void report_root_move(i32 score, u8 depth, u8 colour, const PV_line& line, u64 nodes_root);
void report_iteration(const PV_line& line, u8 shown, u8 colour, u64 node_total, u8 depth, i32 score, double elapsed);
// `searched`: whether any iteration ran. Never names an illegal move: "0000" when the side to
// move has none, the first legal move when the line's first move is not one.
void report_bestmove(Board* bitboard, const PV_line& line, bool searched);

void write_move(Move m, MoveSuffix suffix);
