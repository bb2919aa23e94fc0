#include "uci/report.h"

#include "board/board.h"
#include "move/legal_moves.h"
#include "search/search_state.h"
#include "ground/output.h"

std::int32_t last_report_score;
u8 last_report_depth;

void write_move(Move m, MoveSuffix suffix) { out(move_text(m, suffix)); }

void report_currmove(const MoveList& list, u8 move_number, u8 index, u8 depth) {
    out("info currmove ");
    write_move(list.moves[index], MoveSuffix::none);
    out(" currmovenumber ");
    out_int(move_number);
    out(" depth ");
    out_int(depth);
    out("\n");
    out_flush();
}

namespace {

// A mate score is reported as the line's length in plies, signed for the side to move.
void write_score(std::int32_t turned, u8 length) {
    if (turned > MATE_REPORT_THRESHOLD) {
        out(" score mate ");
        out_int(length);
    } else if (turned < -MATE_REPORT_THRESHOLD) {
        out(" score mate ");
        out_int(-int(length));
    } else {
        out(" score cp ");
        out_int(turned);
    }
}

std::int32_t wrapped_square(std::int32_t v) { return std::int32_t(std::uint32_t(v) * std::uint32_t(v)); }

}  // namespace

void report_root_move(std::int32_t score, u8 depth, u8 colour, const PV_line& line) {
    if (score == last_report_score) {
        out("\n");
        if (depth == last_report_depth) {
            out_flush();
            return;
        }
    }
    last_report_score = score;
    last_report_depth = depth;

    out("info  depth ");
    out_int(depth);
    out(" seldepth ");
    out_int(line.length);
    write_score(colour == WHITE ? score : -score, line.length);
    out(" nodes ");
    out_int(std::int32_t(std::uint32_t(nodes_root)));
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

void report_iteration(u8* mate_found, u64 node_total, u8 depth, std::int32_t score, double elapsed) {
    const auto nps = std::int64_t(double(std::int64_t(node_total)) / elapsed);
    out("info  nps ");
    out_int(std::int32_t(std::uint32_t(std::uint64_t(nps))));
    out(" depth ");
    out_int(depth);
    out(" seldepth ");
    out_int(PV_search.length);
    const std::int32_t turned = board.colour_move == WHITE ? score : -score;
    write_score(turned, PV_search.length);
    *mate_found = (turned > MATE_REPORT_THRESHOLD || turned < -MATE_REPORT_THRESHOLD) ? 1 : 0;
    out(" nodes ");
    out_uint(node_total);
    out(" pv ");
    for (int k = 0; k < PV_search.length; ++k) {
        write_move(PV_search.move[k], MoveSuffix::promotion);
        out(" ");
    }
    out("\n");
    out_flush();
}

void report_bestmove(bool searched) {
    Move legal[256];
    const int count = legal_moves(&board, legal);
    out("bestmove ");
    if (count == 0) {
        out("0000");
    } else {
        Move chosen = legal[0];
        if (searched && PV_search.length > 0)
            for (int k = 0; k < count; ++k)
                if (legal[k] == PV_search.move[0]) chosen = legal[k];
        write_move(chosen, MoveSuffix::promotion);
    }
    out("\n");
    out_flush();
}
