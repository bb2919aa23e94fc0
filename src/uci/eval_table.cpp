// SPDX-License-Identifier: GPL-3.0-or-later
#include "uci/eval_table.h"

#include <cstdlib>

#include "eval/evaluate.h"

namespace {

constexpr std::size_t LABEL_WIDTH = 34;
constexpr std::size_t SIDE_WIDTH = 10;
constexpr std::size_t DIFFERENCE_WIDTH = 13;
constexpr std::size_t UNITS_WIDTH = 8;

std::string padded_left(std::string_view text, std::size_t width) {
    return std::string(text.size() < width ? width - text.size() : 0, ' ') + std::string(text);
}

std::string padded_right(std::string_view text, std::size_t width) {
    return std::string(text) + std::string(text.size() < width ? width - text.size() : 0, ' ');
}

// One row; an empty field leaves its column blank, and the line carries no trailing blanks.
std::string row(std::string_view label, std::string_view white, std::string_view black, std::string_view difference,
                std::string_view units) {
    std::string line = padded_right(label, LABEL_WIDTH);
    line += padded_left(white, SIDE_WIDTH) + padded_left(black, SIDE_WIDTH);
    line += padded_left(difference, DIFFERENCE_WIDTH) + padded_left(units, UNITS_WIDTH);
    line.erase(line.find_last_not_of(' ') + 1);
    return line + "\n";
}

std::string form_text(const EvalBreakdown& b) {
    const std::string limit = std::to_string(ENDGAME_MATERIAL);
    if (b.middle_game) return "middle game: both sides hold more than " + limit + " in material";
    const bool white_low = b.material[WHITE] <= ENDGAME_MATERIAL, black_low = b.material[BLACK] <= ENDGAME_MATERIAL;
    const std::string who = white_low && black_low ? "both sides hold" : white_low ? "White holds" : "Black holds";
    return "endgame: " + who + " " + limit + " or less in material";
}

}  // namespace

std::string centipawns_text(int units) {
    const int hundredths = (std::abs(units) * 100 + EVAL_SCALE / 2) / EVAL_SCALE;
    const std::string fraction = std::to_string(100 + hundredths % 100).substr(1);
    std::string text = units < 0 && hundredths != 0 ? "-" : "";
    return text + std::to_string(hundredths / 100) + "." + fraction;
}

std::string eval_table(std::string_view fen, const EvalBreakdown& b) {
    const char* side_to_move = b.side_to_move == WHITE ? "White" : "Black";
    std::string table = "position  ";
    table += fen;
    table += "\n";
    table += "form      " + form_text(b) + "\n";
    if (b.middle_game)
        table += std::string("          pawn tables by each king's wing: White ") +
                 pawn_table_name(b.terms.pawns[WHITE]) + ", Black " + pawn_table_name(b.terms.pawns[BLACK]) + "\n";
    table += "\n";
    table += row("in centipawns", "White", "Black", "White-Black", "units");

    int sums[2] = {};
    const char* group = "";
    for (const TermName& name : terms_of_form(b.middle_game)) {
        const int white = b.terms.units[WHITE][name.term], black = b.terms.units[BLACK][name.term];
        sums[WHITE] += white;
        sums[BLACK] += black;
        const std::string label = padded_right(name.group != std::string_view(group) ? name.group : "", 9) + name.part;
        group = name.group;
        table += row(label, centipawns_text(white), centipawns_text(black), centipawns_text(white - black),
                     std::to_string(white - black));
    }
    table += row("sum of the terms", centipawns_text(sums[WHITE]), centipawns_text(sums[BLACK]),
                 centipawns_text(b.units), std::to_string(b.units));
    table += row("evaluation (whole centipawns)", "", "", std::to_string(b.centipawns), "");
    table += row("material", std::to_string(b.material[WHITE]), std::to_string(b.material[BLACK]),
                 std::to_string(b.material[WHITE] - b.material[BLACK]), "");
    table += row("static score, White's view", "", "", std::to_string(b.static_score), "");
    table += row(std::string("static score, side to move (") + side_to_move + ")", "", "",
                 std::to_string(b.score_for_side_to_move()), "");
    return table;
}
