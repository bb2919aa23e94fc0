// The capture-only search's own looks at the input: they come after a long run of its nodes
// without an inner node, and, once a look has found no input waiting, whenever some time has
// passed since the last one; a stop they see makes it stand pat from then on.
#include <gtest/gtest.h>

#include "ground/platform.h"
#include "search/poll.h"
#include "search/search_state.h"

namespace {

int looks = 0;
bool stop_at_look = false;

void counting_look() {
    ++looks;
    if (stop_at_look) search_state.stop_search = true;
}

class CaptureSearchLooks : public testing::Test {
protected:
    void SetUp() override {
        search_state = SearchState{};
        looks = 0;
        stop_at_look = false;
        SearchIo io{};
        io.look_at_input = counting_look;
        start_polling(io);
        search_state.input_ran_dry = false;  // as when a script waits behind "go": no looks by the clock
    }
    void TearDown() override { search_state = SearchState{}; }
};

}  // namespace

TEST_F(CaptureSearchLooks, ComeAfterTheIntervalOfNodesInARowAndAgainAfterAsManyMore) {
    for (u32 n = 1; n < QUIESCENCE_LOOK_INTERVAL; ++n) ASSERT_FALSE(quiescence_must_stop());
    EXPECT_EQ(looks, 0);
    EXPECT_FALSE(quiescence_must_stop());
    EXPECT_EQ(looks, 1);
    for (u32 n = 0; n < QUIESCENCE_LOOK_INTERVAL; ++n) ASSERT_FALSE(quiescence_must_stop());
    EXPECT_EQ(looks, 2);
}

TEST_F(CaptureSearchLooks, NeverComeWhileInnerNodesIntervene) {
    for (u32 n = 0; n < 3 * QUIESCENCE_LOOK_INTERVAL; ++n) {
        if (n % 20000 == 0) note_inner_node();
        ASSERT_FALSE(quiescence_must_stop());
    }
    EXPECT_EQ(looks, 0);
}

TEST_F(CaptureSearchLooks, AStopSeenAtALookStandsTheCaptureSearchDownForGood) {
    stop_at_look = true;
    for (u32 n = 1; n < QUIESCENCE_LOOK_INTERVAL; ++n) ASSERT_FALSE(quiescence_must_stop());
    EXPECT_TRUE(quiescence_must_stop());
    note_inner_node();
    EXPECT_TRUE(quiescence_must_stop());
    EXPECT_EQ(looks, 1);
}

// A stop read by an inner node's input check leaves the capture searches alone, as ever,
// until one of them runs long enough to look.
TEST_F(CaptureSearchLooks, AStopFromElsewhereCountsAtTheNextLookOnly) {
    search_state.stop_search = true;
    for (u32 n = 1; n < QUIESCENCE_LOOK_INTERVAL; ++n) ASSERT_FALSE(quiescence_must_stop());
    EXPECT_TRUE(quiescence_must_stop());
    EXPECT_EQ(looks, 1);
}

TEST_F(CaptureSearchLooks, OnceTheInputRanDryOneComesOnceSomeTimeHasPassed) {
    search_state.input_ran_dry = true;
    search_state.last_look = platform::clock_ms() - LOOK_AFTER_MS;
    stop_at_look = true;  // the line that came is "stop"
    int nodes = 0;
    while (!quiescence_must_stop() && nodes < 100000) ++nodes;
    EXPECT_EQ(looks, 1);
    EXPECT_LT(nodes, QUIESCENCE_DEADLINE_CHECK_MASK + 1);  // at the first clock reading
    EXPECT_TRUE(quiescence_must_stop());
}

// An inner node reads the clock every few calls and looks there too.
TEST_F(CaptureSearchLooks, InnerNodesLookOnceSomeTimeHasPassedOnceTheInputRanDry) {
    search_state.input_ran_dry = true;
    search_state.last_look = platform::clock_ms() - LOOK_AFTER_MS;
    for (int call = 0; call <= DEADLINE_CHECK_MASK; ++call) poll_input();
    EXPECT_EQ(looks, 1);
    search_state.input_ran_dry = false;
    search_state.last_look = platform::clock_ms() - LOOK_AFTER_MS;
    for (int call = 0; call <= DEADLINE_CHECK_MASK; ++call) poll_input();
    EXPECT_EQ(looks, 1);  // what was waiting from the start is read at the checks' own rhythm
}
