// SPDX-License-Identifier: GPL-3.0-or-later
// What the engine tells the interface during a search: "info currmove" before each root
// move, the root-move line after it, the iteration line, and the final "bestmove".
#include "uci/report.h"

#include "ground/output.h"
#include "move/legal_moves.h"
#include "search/score.h"
#include "uci/engine.h"

void write_move(Move m, MoveSuffix suffix) { out(move_text(m, suffix)); }

void Engine::report_currmove(Move move, u8 move_number, u8 depth) {
    out("info currmove ");
    write_move(move, MoveSuffix::none);
    out(" currmovenumber ");
    out_int(move_number);
    out(" depth ");
    out_int(depth);
    out("\n");
    out_flush();
}

namespace {

// A mate score is reported as the line's length in plies, signed for the side to move.
void write_score(i32 turned, u8 length) {
    if (turned > MATE_THRESHOLD) {
        out(" score mate ");
        out_int(length);
    } else if (turned < -MATE_THRESHOLD) {
        out(" score mate ");
        out_int(-int(length));
    } else {
        out(" score cp ");
        out_int(turned);
    }
}

i32 wrapped_square(i32 v) { return i32(u32(v) * u32(v)); }

}  // namespace

void Engine::report_root_move(i32 score, u8 depth, u8 colour, const PV_line& line, u64 nodes_root) {
    if (score == last_report_score_) {
        out("\n");
        if (depth == last_report_depth_) {
            out_flush();
            return;
        }
    }
    last_report_score_ = score;
    last_report_depth_ = depth;

    out("info  depth ");
    out_int(depth);
    out(" seldepth ");
    out_int(line.length);
    write_score(colour == WHITE ? score : -score, line.length);
    out(" nodes ");
    out_int(i32(u32(nodes_root)));
    if (wrapped_square(line.score_move) == wrapped_square(score)) {
        out(" pv ");
        for (int k = 0; k < line.length; ++k) {
            write_move(line.move[k], MoveSuffix::promotion_or_blank);
            out(" ");
        }
    } else {
        out("\nERROR LINE \n value = ");
        out_int(score);
        out("\n PV_best_point.score_move = ");
        out_int(line.score_move);
        out("\n**********************\n  \n");
    }
    out("\n");
    out_flush();
}

void Engine::report_iteration(const IterationReport& report) {
    const PV_line& line = report.line;
    const auto nps = i64(double(i64(report.nodes)) / report.elapsed);
    out("info  nps ");
    out_int(i32(u32(u64(nps))));
    out(" depth ");
    out_int(report.depth);
    out(" seldepth ");
    out_int(line.length);
    write_score(report.colour == WHITE ? report.score : -report.score, line.length);
    out(" nodes ");
    out_uint(report.nodes);
    out(" pv ");
    for (int k = 0; k < line.length; ++k) {
        write_move(line.move[k], MoveSuffix::promotion);
        out(" ");
    }
    out("\n");
    out_flush();
}

void Engine::report_bestmove(Board* bitboard, Move move) {
    Move legal[256];
    const int count = legal_moves(bitboard, legal);
    out("bestmove ");
    if (count == 0) {
        out("0000");
    } else {
        Move chosen = legal[0];
        for (int k = 0; k < count; ++k)
            if (move != 0 && legal[k] == move) chosen = legal[k];
        write_move(chosen, MoveSuffix::promotion);
    }
    out("\n");
    out_flush();
}
