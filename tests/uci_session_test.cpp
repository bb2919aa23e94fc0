// SPDX-License-Identifier: GPL-3.0-or-later
// The command loop through the real binary: exact reply bytes, exit statuses, line handling.
#include <gtest/gtest.h>

#include <string>

#include "engine_process.h"

namespace {

const std::string readyok = "readyok \n\n";
const std::string unknown = "WARNING ! Unknown command\n";

}  // namespace

TEST(UciSession, AnswersUciIsreadyAndUnknownLinesThenEndsWithStatusZeroAtEndOfInput) {
    const auto r = run_session("uci\nisready\nhello\n\nstop\nucinewgame\n");
    EXPECT_EQ(r.output, uci_reply + readyok + unknown + unknown + unknown);
    EXPECT_EQ(r.status, 0);
}

TEST(UciSession, QuitEndsWithStatusOneAndWritesNothing) {
    const auto r = run_session("isready\nquit\nisready\n");
    EXPECT_EQ(r.output, readyok);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(run_session("quitting\n").status, 1);
}

TEST(UciSession, CommandsAreRecognisedByTheirBeginning) {
    const auto r = run_session("ucifoo\nuci\nisreadyness\n");
    EXPECT_EQ(r.output, uci_reply + uci_reply + readyok);
    const auto go = run_session("gox\n");
    EXPECT_EQ(go.output, "Orvex: illegal go command. I am terminated.\n");
    EXPECT_EQ(go.status, 1);
}

TEST(UciSession, CarriageReturnsBeforeLineFeedsAreDroppedAndALastLineWithoutFeedCounts) {
    EXPECT_EQ(run_session("isready\r\n\risready\r\nisready").output, readyok + unknown + readyok);
}

TEST(UciSession, TextAfterAZeroByteIsIgnored) {
    EXPECT_EQ(run_session(std::string("isready\0 junk\n", 14)).output, readyok);
}

TEST(UciSession, LongestAcceptedLineIs65533Characters) {
    const auto accepted = run_session(std::string(65533, 'x') + "\nisready\n");
    EXPECT_EQ(accepted.output, unknown + readyok);
    EXPECT_EQ(accepted.status, 0);
    const auto too_long = run_session(std::string(65534, 'x') + "\nisready\n");
    EXPECT_EQ(too_long.output, "");
    EXPECT_EQ(too_long.status, 0);
}

TEST(UciSession, SetoptionBeforeUciEndsTheProcessWithTheNothingToFreeMessage) {
    const auto r = run_session("setoption name Hash value 16\nisready\n");
    EXPECT_EQ(r.output, "\xEE\xF1\xE2\xEE\xE1\xEE\xE6\xE4\xE0\xF2\xFC\x20\xED\xE5\xF7\xE5\xE3\xEE\x20\n");
    EXPECT_EQ(r.status, 1);
    // A size of zero (or no number) changes nothing, so nothing can fail.
    EXPECT_EQ(run_session("setoption name Hash value 0\nsetoption name Hash value\nisready\n").output, readyok);
}

TEST(UciSession, SetoptionAndUcinewgameAfterUciAnswerNothing) {
    const auto r =
        run_session("uci\nsetoption name Hash value 64\nsetoption name Hash value -1\nucinewgame\nisready\n");
    EXPECT_EQ(r.output, uci_reply + readyok);
    EXPECT_EQ(r.status, 0);
}

TEST(UciSession, GoBeforeUciEndsAtTheFirstTableAccess) {
    const auto r = run_session("position startpos\ngo depth 3\nisready\n");
    EXPECT_EQ(r.output, "Hash::look_hash_move  p_hash_moves == NULL \n");
    EXPECT_EQ(r.status, 1);
}

TEST(UciSession, GoWithoutAUsableLimitEndsTheProcess) {
    for (const char* go : {"go", "go movestogo 20", "go nodes 10000", "go winc 100 binc 100", "go depth 255"}) {
        const auto r = run_session(std::string("uci\nposition startpos\n") + go + "\nisready\n");
        EXPECT_EQ(r.output, uci_reply + "Orvex: illegal go command. I am terminated.\n") << go;
        EXPECT_EQ(r.status, 1) << go;
    }
}

TEST(UciSession, PositionWarningsComeInOrder) {
    const auto r = run_session(
        "uci\nposition fen 8/8/8/8/8/8/8/P3K2k w - - 0 1\n"
        "position fen 4k3/8/8/8/8/8/8/4K3 w - - 0 1 moves e2e4 e1e2\n"
        "position fen PPPPPPPPP/8/8/8/8/8/8/4K2k w - - 0 1 moves a1a2\n");
    EXPECT_EQ(r.output, uci_reply + "WARNING ! moves error\n" + "WARNING ! fen error\nWARNING ! moves error\n");
}
