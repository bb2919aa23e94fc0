// SPDX-License-Identifier: GPL-3.0-or-later
// Faults the fuzzer of fuzz/ found, each replayed as the session that showed it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine_process.h"

// Nine queens a side (legal material): one tree of the capture-only search, which does not
// poll the input, runs for seconds, so the answer to "go movetime 200" used to come after
// about 6 s. That search now watches the move's deadline too.
TEST(FuzzRegression, MovetimeHoldsOnABoardFullOfQueens) {
    EngineProcess engine;
    engine.send("uci\n");
    double ms = 0;
    // One more measurement before an overrun counts: the scheduler alone can hold a process.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::size_t seen = engine.output().size();
        const auto start = std::chrono::steady_clock::now();
        engine.send("position fen k7/qqqqqqqq/q7/8/8/Q7/QQQQQQQQ/K7 w - - 0 1\ngo movetime 200\n");
        ASSERT_TRUE(engine.read_until(
            [&](const std::string& out) {
                const std::size_t at = out.find("bestmove ", seen);
                return at != std::string::npos && out.find('\n', at) != std::string::npos;
            },
            120000));
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (ms <= 200 + pipe_allowance_ms()) break;
    }
    EXPECT_LE(ms, 200 + pipe_allowance_ms());
}
