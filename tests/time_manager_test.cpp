// SPDX-License-Identifier: GPL-3.0-or-later
// How long a search may think: the depth limit, the budget and the deadline a "go" line's
// limits give, and the answers to "may another iteration start?" and "must it stop now?".
#include "search/time_manager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "board/board.h"
#include "uci/go.h"

namespace {

constexpr i64 ARRIVED = 1'000'000;  // the clock reading when "go" came in

TimeManager time_for(const std::string& go, u8 colour = WHITE, int moves_played = 0) {
    return TimeManager(parse_go(go), colour, moves_played, ARRIVED);
}

}  // namespace

TEST(TimeManager, TheFirstRuleThatAppliesSetsDepthBudgetAndDeadline) {
    struct Case {
        const char* go;
        u8 colour;
        int moves_played;
        u8 depth;
        std::optional<double> budget;
        i64 deadline;  // after ARRIVED, or NO_DEADLINE
    };
    const Case cases[] = {
        // The mover's clock over 60 moves less half the moves played, never fewer than 20,
        // plus a fifth of the increment, all divided by three; the hard limit is half the
        // clock less 50 ms.
        {"go wtime 300000 btime 300000", WHITE, 0, 50, 300.0 / 60 / 3, 149950},
        {"go wtime 300000 btime 300000 winc 1000", WHITE, 100, 50, (300.0 / 20 + 0.2) / 3, 149950},
        {"go wtime 300000 btime 60000 binc 500", BLACK, 40, 50, (60.0 / 40 + 0.1) / 3, 29950},
        // The move time is the budget's base and the hard limit itself.
        {"go movetime 3000", WHITE, 0, 50, 1.0, 3000},
        // A depth limit or "infinite" sets no clock rule at all, whatever else the line says.
        {"go depth 5 wtime 1000", WHITE, 0, 5, std::nullopt, NO_DEADLINE},
        {"go infinite movetime 100", WHITE, 0, 50, std::nullopt, NO_DEADLINE},
        // Clocks at zero: a budget of zero and a deadline at once.
        {"go wtime 0 btime 0", WHITE, 0, 50, 0.0, 0},
        {"go wtime 100 btime 100", BLACK, 0, 50, 0.1 / 60 / 3, 0},
        // Only the other side's clock: -1 s stands in for the missing one, and no hard limit.
        {"go btime 5000", WHITE, 0, 50, -1.0 / 60 / 3, NO_DEADLINE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.go);
        const TimeManager time = time_for(c.go, c.colour, c.moves_played);
        EXPECT_EQ(time.depth_limit(), c.depth);
        ASSERT_EQ(time.budget().has_value(), c.budget.has_value());
        if (c.budget) {
            EXPECT_DOUBLE_EQ(*time.budget(), *c.budget);
        }
        EXPECT_EQ(time.deadline(), c.deadline == NO_DEADLINE ? NO_DEADLINE : ARRIVED + c.deadline);
    }
}

TEST(TimeManager, DepthLimitsAreTakenAsTheirLowByteAndCappedAt50) {
    EXPECT_EQ(time_for("go depth 300").depth_limit(), 44);
    EXPECT_EQ(time_for("go depth 256").depth_limit(), 0);
    EXPECT_EQ(time_for("go depth 60").depth_limit(), 50);
    EXPECT_EQ(TimeManager(7).depth_limit(), 7);
}

// Once an iteration of depth 4 or more has taken longer than the budget, no other starts;
// shallower ones never stop the search, and the deadline stops it at any depth.
TEST(TimeManager, AnotherIterationStartsUnlessTheBudgetRuleOrTheDeadlineSaysNo) {
    const TimeManager time = time_for("go movetime 3000");  // budget 1 s, deadline 3 s
    const i64 early = ARRIVED + 100;
    EXPECT_TRUE(time.may_start_another_iteration(3, 2.0, early));
    EXPECT_TRUE(time.may_start_another_iteration(4, 1.0, early));
    EXPECT_FALSE(time.may_start_another_iteration(4, 1.001, early));
    EXPECT_FALSE(time.may_start_another_iteration(1, 0.01, ARRIVED + 3000 - 15));  // within the margin
    EXPECT_TRUE(time.may_start_another_iteration(1, 0.01, ARRIVED + 3000 - 16));
    EXPECT_TRUE(TimeManager(9).may_start_another_iteration(9, 1e6, ARRIVED));
}

// An iteration is abandoned once it has run fifteen budgets; a budget of zero or less sets no
// such limit.
TEST(TimeManager, AnIterationOverrunsAtFifteenBudgets) {
    TimeManager time = time_for("go movetime 3000");  // budget 1 s
    time.start_iteration(ARRIVED);
    EXPECT_FALSE(time.iteration_overran(ARRIVED + 15000));
    EXPECT_TRUE(time.iteration_overran(ARRIVED + 15001));
    EXPECT_DOUBLE_EQ(time.iteration_seconds(ARRIVED + 15001), 15.001);
    EXPECT_DOUBLE_EQ(time.iteration_seconds(ARRIVED), 0.01);  // never below

    TimeManager none = time_for("go wtime 0 btime 0");
    none.start_iteration(ARRIVED);
    EXPECT_FALSE(none.iteration_overran(ARRIVED + 10'000'000));
}
