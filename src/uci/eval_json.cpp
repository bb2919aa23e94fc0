// SPDX-License-Identifier: GPL-3.0-or-later
#include "uci/eval_json.h"

#include "eval/evaluate.h"

namespace {

// The texts here are the engine's own (names, and problems that quote at most a FEN field):
// only quotes, backslashes and control characters need escaping.
std::string quoted(std::string_view text) {
    std::string json = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            constexpr char hex[] = "0123456789abcdef";
            json += "\\u00";
            json += hex[(c >> 4) & 15];
            json += hex[c & 15];
        } else {
            json += c;
        }
    }
    return json + "\"";
}

std::string sides(const std::string& white, const std::string& black) {
    return "{\"white\": " + white + ", \"black\": " + black + "}";
}

}  // namespace

std::string eval_json(const EvalBreakdown& b) {
    std::string json = "{\"form\": ";
    json += quoted(b.middle_game ? "middle game" : "endgame");
    json += ", \"pawnTables\": " +
            sides(quoted(pawn_table_name(b.terms.pawns[WHITE])), quoted(pawn_table_name(b.terms.pawns[BLACK])));
    json += ", \"unitsPerCentipawn\": " + std::to_string(EVAL_SCALE) + ", \"terms\": [";
    bool first = true;
    for (const TermName& name : terms_of_form(b.middle_game)) {
        json += first ? "" : ", ";
        first = false;
        json += "{\"group\": " + quoted(name.group) + ", \"part\": " + quoted(name.part) +
                ", \"white\": " + std::to_string(b.terms.units[WHITE][name.term]) +
                ", \"black\": " + std::to_string(b.terms.units[BLACK][name.term]) + "}";
    }
    json += "], \"units\": " + std::to_string(b.units) + ", \"evaluation\": " + std::to_string(b.centipawns);
    json += ", \"material\": " + sides(std::to_string(b.material[WHITE]), std::to_string(b.material[BLACK]));
    json += ", \"staticScore\": " + std::to_string(b.static_score);
    json += ", \"sideToMove\": ";
    json += quoted(b.side_to_move == WHITE ? "white" : "black");
    json += ", \"scoreForSideToMove\": " + std::to_string(b.score_for_side_to_move()) + "}";
    return json;
}

std::string eval_json_error(std::string_view problem) {
    std::string message = "fen error: ";
    message += problem;
    return "{\"error\": " + quoted(message) + "}";
}
