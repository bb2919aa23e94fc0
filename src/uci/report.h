// What the engine tells the interface during a search: "info currmove" before each root
// move, the root-move line after it, the iteration line, and the final "bestmove".
#pragma once

#include "board/bitboard.h"
#include "movegen/move_list.h"
#include "search/pv.h"
#include "uci/move_text.h"

constexpr int MATE_REPORT_THRESHOLD = 900000;

// Score and depth of the last root-move line written; they persist across searches.
extern std::int32_t last_report_score;
extern u8 last_report_depth;

void report_currmove(const MoveList& list, u8 move_number, u8 index, u8 depth);
void report_root_move(std::int32_t score, u8 depth, u8 colour, const PV_line& line);
void report_iteration(u8* mate_found, u64 node_total, u8 depth, std::int32_t score, double elapsed);
// `searched`: whether any iteration ran. Never names an illegal move: "0000" when the side to
// move has none, the first legal move when the line's first move is not one.
void report_bestmove(bool searched);

void write_move(Move m, MoveSuffix suffix);
