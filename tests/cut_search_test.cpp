// Searches cut short by "stop" or by the end of input. The cut falls at an input check, which
// comes after a fixed count of search nodes, so each session below cuts at the same node
// every time: one "isready" before "stop" moves the cut one check on. A cut iteration is
// reported like a complete one, with whatever line its unwinding left behind; what must
// hold is one answer, a legal one, and the same bytes every time.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board/position_key.h"
#include "board_fixture.h"
#include "engine_process.h"
#include "legal_moves_after.h"
#include "move/legal_moves.h"
#include "uci/command_loop.h"
#include "uci/move_text.h"

namespace {


// Exactly one bestmove, and it is legal in the position searched.
void expect_one_legal_bestmove(const std::string& fen, const std::string& output) {
    std::istringstream lines(output);
    int bestmoves = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("bestmove ", 0) != 0) continue;
        ++bestmoves;
        EXPECT_EQ(legal_moves_after("position fen " + fen).count(line.substr(9)), 1u) << line;
    }
    EXPECT_EQ(bestmoves, 1);
}

std::string without_speed(const std::string& output) {
    return std::regex_replace(output, std::regex(" nps -?[0-9]+ "), " nps N ");
}

// Openings of real games and one endgame, where cuts at the first few checks leave
// unfinished lines behind.
const char* const positions[] = {
    "rnbqkbnr/1ppppppp/8/p7/8/P4P2/1PPPP1PP/RNBQKBNR w KQkq - 0 3",
    "rnbqkbnr/1ppp1ppp/p3p3/8/P3P3/8/1PPP1PPP/RNBQKBNR w KQkq - 0 3",
    "rnbqkbnr/1ppppp1p/6p1/p7/8/3PB3/PPP1PPPP/RN1QKBNR w KQkq - 0 3",
    "k7/B7/1B6/1B6/8/8/8/K6b w - - 0 1",
};

}  // namespace

TEST(CutSearch, AStopAtAnyOfTheFirstChecksGivesOneLegalAnswerTheSameEveryTime) {
    for (const char* fen : positions)
        for (int checks_before_stop = 0; checks_before_stop < 4; ++checks_before_stop) {
            SCOPED_TRACE(std::string(fen) + ", stop at input check " + std::to_string(checks_before_stop + 1));
            std::string script = "uci\nposition fen " + std::string(fen) + "\ngo infinite\n";
            for (int k = 0; k < checks_before_stop; ++k) script += "isready\n";
            const SessionResult result = run_session(script + "stop\n");
            EXPECT_EQ(result.status, 0);
            expect_one_legal_bestmove(fen, result.output);
            EXPECT_EQ(without_speed(result.output), without_speed(run_session(script + "stop\n").output));
        }
}

TEST(CutSearch, TheEndOfInputCutsASearchWithOneLegalAnswer) {
    const char* fen = positions[0];
    const SessionResult result = run_session("uci\nposition fen " + std::string(fen) + "\ngo infinite\n");
    EXPECT_EQ(result.status, 0);
    expect_one_legal_bestmove(fen, result.output);
}
