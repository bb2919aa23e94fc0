// SPDX-License-Identifier: GPL-3.0-or-later
// The capture-only search's own looks at the input: they come after a long run of its nodes
// without an inner node, and, once a look has found no input waiting, whenever some time has
// passed since the last one; a stop they see makes it stand pat from then on.
#include <gtest/gtest.h>

#include <memory>

#include "ground/platform.h"
#include "search/poll.h"
#include "search/search_context.h"

namespace {

// Hooks that count the looks, and find "stop" waiting when told to.
class CountingHooks final : public SearchHooks {
public:
    int looks = 0;
    bool stop_at_look = false;

    bool look_at_input() override {
        ++looks;
        return stop_at_look;
    }
    void report_currmove(Move, u8, u8) override {}
    void report_root_move(i32, u8, u8, const PV_line&, u64) override {}
    void report_iteration(const IterationReport&) override {}
    void report_bestmove(Board*, Move) override {}
};

class CaptureSearchLooks : public testing::Test {
protected:
    void SetUp() override {
        ctx.hooks = &hooks;
        start_polling(ctx);
        poll.input_ran_dry = false;  // as when a script waits behind "go": no looks by the clock
    }

    CountingHooks hooks;
    std::unique_ptr<SearchContext> owned = std::make_unique<SearchContext>();
    SearchContext& ctx = *owned;
    PollState& poll = ctx.state.poll;
    int& looks = hooks.looks;
    bool& stop_at_look = hooks.stop_at_look;
};

}  // namespace

TEST_F(CaptureSearchLooks, ComeAfterTheIntervalOfNodesInARowAndAgainAfterAsManyMore) {
    for (u32 n = 1; n < QUIESCENCE_LOOK_INTERVAL; ++n) ASSERT_FALSE(quiescence_must_stop(ctx));
    EXPECT_EQ(looks, 0);
    EXPECT_FALSE(quiescence_must_stop(ctx));
    EXPECT_EQ(looks, 1);
    for (u32 n = 0; n < QUIESCENCE_LOOK_INTERVAL; ++n) ASSERT_FALSE(quiescence_must_stop(ctx));
    EXPECT_EQ(looks, 2);
}

TEST_F(CaptureSearchLooks, NeverComeWhileInnerNodesIntervene) {
    for (u32 n = 0; n < 3 * QUIESCENCE_LOOK_INTERVAL; ++n) {
        if (n % 20000 == 0) note_inner_node(poll);
        ASSERT_FALSE(quiescence_must_stop(ctx));
    }
    EXPECT_EQ(looks, 0);
}

TEST_F(CaptureSearchLooks, AStopSeenAtALookStandsTheCaptureSearchDownForGood) {
    stop_at_look = true;
    for (u32 n = 1; n < QUIESCENCE_LOOK_INTERVAL; ++n) ASSERT_FALSE(quiescence_must_stop(ctx));
    EXPECT_TRUE(quiescence_must_stop(ctx));
    note_inner_node(poll);
    EXPECT_TRUE(quiescence_must_stop(ctx));
    EXPECT_EQ(looks, 1);
}

// A stop read by an inner node's input check leaves the capture searches alone, as ever,
// until one of them runs long enough to look.
TEST_F(CaptureSearchLooks, AStopFromElsewhereCountsAtTheNextLookOnly) {
    ctx.state.stop = true;
    for (u32 n = 1; n < QUIESCENCE_LOOK_INTERVAL; ++n) ASSERT_FALSE(quiescence_must_stop(ctx));
    EXPECT_TRUE(quiescence_must_stop(ctx));
    EXPECT_EQ(looks, 1);
}

TEST_F(CaptureSearchLooks, OnceTheInputRanDryOneComesOnceSomeTimeHasPassed) {
    poll.input_ran_dry = true;
    poll.last_look = platform::clock_ms() - LOOK_AFTER_MS;
    stop_at_look = true;  // the line that came is "stop"
    int nodes = 0;
    while (!quiescence_must_stop(ctx) && nodes < 100000) ++nodes;
    EXPECT_EQ(looks, 1);
    EXPECT_LT(nodes, QUIESCENCE_DEADLINE_CHECK_MASK + 1);  // at the first clock reading
    EXPECT_TRUE(quiescence_must_stop(ctx));
}

// An inner node reads the clock every few calls and looks there too.
TEST_F(CaptureSearchLooks, InnerNodesLookOnceSomeTimeHasPassedOnceTheInputRanDry) {
    poll.input_ran_dry = true;
    poll.last_look = platform::clock_ms() - LOOK_AFTER_MS;
    for (int call = 0; call <= DEADLINE_CHECK_MASK; ++call) poll_input(ctx);
    EXPECT_EQ(looks, 1);
    poll.input_ran_dry = false;
    poll.last_look = platform::clock_ms() - LOOK_AFTER_MS;
    for (int call = 0; call <= DEADLINE_CHECK_MASK; ++call) poll_input(ctx);
    EXPECT_EQ(looks, 1);  // what was waiting from the start is read at the checks' own rhythm
}
