// SPDX-License-Identifier: GPL-3.0-or-later
// Searches cut short by "stop" or by the end of input. The cut falls at an input check, which
// comes after a fixed count of search nodes, so each session below cuts at the same node
// every time: one "isready" before "stop" moves the cut one check on. A cut iteration can
// leave moves of abandoned subtrees in its line; what is reported must be legal all the
// same: every line, move after move, and the one answer. And the bytes are the same every
// time.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine_process.h"
#include "legal_view/legal_view.h"

namespace {

// The moves after " pv " in a report line.
std::vector<std::string> reported_line(const std::string& line) {
    std::istringstream in(line.substr(line.find(" pv ") + 4));
    std::vector<std::string> moves;
    for (std::string m; in >> m;) moves.push_back(m);
    return moves;
}

// Whether `move` is legal after the "position" line.
bool legal_after(const std::string& position, const std::string& move) {
    static LegalView view;
    view.set_position(position);
    return view.is_legal(move);
}

// Empty when every move of `line` is legal after the ones before it; else the first
// illegal move and where it stands.
std::string first_illegal_move(const std::string& fen, const std::vector<std::string>& line) {
    std::string position = "position fen " + fen + " moves";
    for (std::size_t k = 0; k < line.size(); ++k) {
        if (!legal_after(position, line[k])) return "move " + std::to_string(k + 1) + " " + line[k];
        position += " " + line[k];
    }
    return "";
}

// Every report line with a line of moves ("info  depth ..." after a root move, "info  nps
// ..." after an iteration) is legal, and there is exactly one bestmove, a legal one.
void expect_legal_reports(const std::string& fen, const std::string& output) {
    std::istringstream lines(output);
    int bestmoves = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("info  depth ", 0) == 0 || line.rfind("info  nps ", 0) == 0) {
            EXPECT_EQ(first_illegal_move(fen, reported_line(line)), "") << line;
        } else if (line.rfind("bestmove ", 0) == 0) {
            ++bestmoves;
            EXPECT_TRUE(legal_after("position fen " + fen, line.substr(9))) << line;
        }
    }
    EXPECT_EQ(bestmoves, 1);
}

std::string without_speed(const std::string& output) {
    return std::regex_replace(output, std::regex(" nps -?[0-9]+ "), " nps N ");
}

// Openings of real games and one endgame, where cuts at the first few checks leave lines
// that end in a move exposing the mover's own king.
const char* const positions[] = {
    "rnbqkbnr/1ppppppp/8/p7/8/P4P2/1PPPP1PP/RNBQKBNR w KQkq - 0 3",
    "rnbqkbnr/1ppp1ppp/p3p3/8/P3P3/8/1PPP1PPP/RNBQKBNR w KQkq - 0 3",
    "rnbqkbnr/1ppppp1p/6p1/p7/8/3PB3/PPP1PPPP/RN1QKBNR w KQkq - 0 3",
    "k7/B7/1B6/1B6/8/8/8/K6b w - - 0 1",
};

}  // namespace

TEST(CutSearch, AStopAtAnyOfTheFirstChecksReportsOnlyLegalLinesTheSameEveryTime) {
    for (const char* fen : positions)
        for (int checks_before_stop = 0; checks_before_stop < 4; ++checks_before_stop) {
            SCOPED_TRACE(std::string(fen) + ", stop at input check " + std::to_string(checks_before_stop + 1));
            std::string script = "uci\nposition fen " + std::string(fen) + "\ngo infinite\n";
            for (int k = 0; k < checks_before_stop; ++k) script += "isready\n";
            const SessionResult result = run_session(script + "stop\n");
            EXPECT_EQ(result.status, 0);
            expect_legal_reports(fen, result.output);
            EXPECT_EQ(without_speed(result.output), without_speed(run_session(script + "stop\n").output));
        }
}

TEST(CutSearch, TheEndOfInputCutsASearchWithOnlyLegalLines) {
    const char* fen = positions[0];
    const SessionResult result = run_session("uci\nposition fen " + std::string(fen) + "\ngo infinite\n");
    EXPECT_EQ(result.status, 0);
    expect_legal_reports(fen, result.output);
}
