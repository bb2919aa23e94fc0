// SPDX-License-Identifier: GPL-3.0-or-later
#include "uci/eval_command.h"

#include <cstdio>
#include <string>

#include "eval/eval_breakdown.h"
#include "ground/line_reader.h"
#include "ground/output.h"
#include "ground/platform.h"
#include "movegen/attacks.h"
#include "movegen/legal_position.h"
#include "uci/eval_table.h"

namespace {

char input_line[LINE_BUFFER_SIZE];

// Prints the table of one position (after a blank line when tables came before it), or its
// error; false for an error.
bool explain(std::string_view fen, bool& tables_before) {
    Board board;
    const std::string problem = set_up_legal_position(board, fen);
    if (!problem.empty()) {
        out_flush();  // the tables before it first, in order on a terminal
        std::fputs("WARNING ! fen error: ", stderr);
        std::fputs(problem.c_str(), stderr);
        std::fputs("\n", stderr);
        return false;
    }
    if (tables_before) out("\n");
    tables_before = true;
    const std::size_t start = fen.find_first_not_of(" \t");
    out(eval_table(fen.substr(start, fen.find_last_not_of(" \t") + 1 - start), explain_evaluation(&board)));
    return true;
}

}  // namespace

int eval_command(std::span<char* const> words) {
    platform::start();
    init_attack_tables();
    bool all_legal = true, tables_before = false;
    if (!words.empty()) {
        std::string fen;
        for (const char* word : words) {
            if (!fen.empty()) fen += ' ';
            fen += word;
        }
        all_legal = explain(fen, tables_before);
    } else {
        while (read_line(input_line)) {
            const std::string_view line = input_line;
            if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
            all_legal = explain(line, tables_before) && all_legal;
        }
    }
    out_flush();
    return all_legal ? 0 : 2;
}
