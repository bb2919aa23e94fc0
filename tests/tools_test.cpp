// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line tools: perft's interface and bench's signature.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "command_output.h"

TEST(Tools, PerftPrintsTheCountOnItsLastLineAndDividesByRootMove) {
    EXPECT_EQ(command_output(std::string(ORVEX_PERFT_BINARY) + " startpos 3"), "8902\n");
    const std::string divide =
        command_output(std::string(ORVEX_PERFT_BINARY) + " --divide \"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1\" 1");
    EXPECT_NE(divide.find("e1c1: 1\n"), std::string::npos);
    EXPECT_NE(divide.find("e1g1: 1\n"), std::string::npos);
    EXPECT_EQ(divide.substr(divide.size() - 3), "26\n");
}

// The total node count of the benchmark is the search's signature: it changes exactly when
// the search's behaviour changes. Update it only together with the reason for the change.
TEST(Tools, BenchTotalIsTheSearchSignature) {
    const std::string output = command_output(ORVEX_BENCH_BINARY);
    EXPECT_NE(output.find("Nodes searched: 5863873\n"), std::string::npos) << output;
    EXPECT_NE(output.find("Raw nodes: 11358101\n"), std::string::npos) << output;
}

// The bench's searches never look at the program's standard input: a waiting "stop", or the
// end of the input, would otherwise cut the long ones at their first input check.
TEST(Tools, BenchIgnoresStandardInput) {
    const std::string output = command_output("printf 'stop\\nquit\\n' | " + std::string(ORVEX_BENCH_BINARY));
    EXPECT_NE(output.find("Nodes searched: 5863873\n"), std::string::npos) << output;
}

// Testing frameworks run "<engine> bench" and read the count and the speed from its last
// two lines.
TEST(Tools, TheEngineRunsTheSameBenchAndEndsWithCountAndSpeed) {
    const std::string output = command_output(std::string(ORVEX_BINARY) + " bench");
    const std::size_t count = output.rfind("Nodes searched: 5863873\nNodes/second: ");
    ASSERT_NE(count, std::string::npos) << output;
    EXPECT_EQ(output.find('\n', output.find("Nodes/second: ", count)), output.size() - 1) << output;
}

// The line of `output` that begins with `head`, without its line feed; empty if none.
static std::string line_starting(const std::string& output, const std::string& head) {
    const std::size_t at = output.rfind("\n" + head);
    if (at == std::string::npos) return "";
    return output.substr(at + 1, output.find('\n', at + 1) - at - 1);
}

// "bench DEPTH FILE" searches the file's positions as the built-in ones are searched: each
// gives the count it gives there, and the file's comments are skipped.
TEST(Tools, TheBenchToolTakesPositionsFromAFile) {
    const std::string builtin = command_output(std::string(ORVEX_BENCH_BINARY) + " 5");
    const std::string file = testing::TempDir() + "bench_positions.epd";
    std::FILE* out = std::fopen(file.c_str(), "w");
    ASSERT_NE(out, nullptr);
    std::fputs("# two of the built-in positions\n8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1\n", out);
    std::fputs("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\n", out);
    std::fclose(out);
    const std::string from_file = command_output(std::string(ORVEX_BENCH_BINARY) + " 5 " + file);
    long long expected = 0;
    for (const char* fen : {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1"}) {
        const std::size_t at = builtin.find(fen);
        ASSERT_NE(at, std::string::npos) << builtin;
        expected += std::stoll(builtin.substr(builtin.find(" nodes ", at) + 7));
    }
    EXPECT_NE(from_file.find("Nodes searched: " + std::to_string(expected) + "\n"), std::string::npos) << from_file;
    int position_lines = 0;
    for (std::size_t at = from_file.find(" nodes "); at != std::string::npos; at = from_file.find(" nodes ", at + 1))
        ++position_lines;
    EXPECT_EQ(position_lines, 2) << from_file;
}

// "orvex bench DEPTH" searches to DEPTH, as the bench tool does.
TEST(Tools, TheEngineBenchTakesADepth) {
    const std::string engine = command_output(std::string(ORVEX_BINARY) + " bench 5");
    const std::string tool = command_output(std::string(ORVEX_BENCH_BINARY) + " 5");
    for (const char* head : {"Raw nodes: ", "Nodes searched: "}) {
        ASSERT_NE(line_starting(engine, head), "") << engine;
        EXPECT_EQ(line_starting(engine, head), line_starting(tool, head));
    }
    EXPECT_NE(line_starting(engine, "Nodes searched: "), "Nodes searched: 5863873") << "depth 5 searched as 9";
}

// Any other argument gets a usage line on standard error and status 2; the protocol is not
// started, so a waiting "isready" gets no answer.
TEST(Tools, TheEngineRefusesArgumentsItDoesNotKnow) {
    for (const char* arguments :
         {"--threads 4 bench", "bench 0", "bench 51", "bench 5x", "bench 5 6", "uci", "evaluate"}) {
        const std::string command =
            "printf 'isready\\n' | " + std::string(ORVEX_BINARY) + " " + arguments + " 2>&1; echo \"status $?\"";
        EXPECT_EQ(command_output(command), "usage: orvex [bench [DEPTH 1..50] | eval [FEN]]\nstatus 2\n") << arguments;
    }
}
