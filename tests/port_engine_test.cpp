// What the engine built for another system must print the same as this build's: the bench,
// which testing frameworks read (its last two lines) and whose node count is the search's
// signature. Run by the suites of the other systems only.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "command_output.h"
#include "test_setup.h"

namespace {

// The bench's lines without what the clock decides: the times and the speeds.
std::string without_times(const std::string& bench) {
    const std::string times = std::regex_replace(bench, std::regex("time +[0-9.]+ s"), "time T s");
    return std::regex_replace(times, std::regex("/second: [0-9]+"), "/second: R");
}

}  // namespace

TEST(PortEngine, BenchPrintsWhatTheNativeBuildPrintsInLinesEndingInALineFeedAlone) {
    const std::string port = command_output(test_setup.engine + " bench </dev/null");
    const std::string native = command_output(std::string(ORVEX_BINARY) + " bench </dev/null");
    ASSERT_NE(native.find("\nNodes searched: 5863873\n"), std::string::npos) << native;
    EXPECT_EQ(port.find('\r'), std::string::npos);
    EXPECT_EQ(without_times(port), without_times(native));
}

// A fatal message and its status: "go" before "uci" ends the engine at the table's first use.
TEST(PortEngine, AFatalMessageEndsTheEngineWithStatusOne) {
    const std::string output =
        command_output("printf 'go depth 1\\n' | " + test_setup.engine + "; echo \"status $?\"");
    EXPECT_EQ(output, "Hash::look_hash_move  p_hash_moves == NULL \nstatus 1\n");
}

// Arguments are the engine's own business on every system: a depth for the bench, nothing else.
TEST(PortEngine, TheBenchTakesADepthAndOtherArgumentsAreRefused) {
    const std::string port = command_output(test_setup.engine + " bench 4 </dev/null");
    const std::string native = command_output(std::string(ORVEX_BINARY) + " bench 4 </dev/null");
    EXPECT_EQ(without_times(port), without_times(native));
    // Standard error is for people: on Windows its lines end in CR LF.
    std::string refused = command_output(test_setup.engine + " bench x </dev/null 2>&1; echo \"status $?\"");
    std::erase(refused, '\r');
    EXPECT_EQ(refused, "usage: orvex [bench [DEPTH 1..50]]\nstatus 2\n");
}
