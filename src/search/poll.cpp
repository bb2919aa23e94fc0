// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/poll.h"

#include "ground/line_reader.h"
#include "ground/platform.h"
#include "search/search_context.h"

namespace {

void watch_deadline(SearchContext& ctx, i64 now) {
    if (!ctx.time.deadline_near(now)) return;
    ctx.state.stop = true;
    ctx.state.poll.quiescence_stopped = true;
}

// One look at the input. What was waiting from the search's start is read at the checks' own
// rhythm, so a script that queues "stop" behind "go" cuts the search at the same node every
// time; once a look has found nothing waiting, whatever comes later comes at a moment no
// rhythm fixes, and a stop it brings ends the capture-only searches at once too.
void look(SearchContext& ctx) {
    SearchState& s = ctx.state;
    if (ctx.hooks->look_at_input()) s.stop = true;
    if (s.poll.input_ran_dry && s.stop) s.poll.quiescence_stopped = true;
    s.poll.last_look = platform::clock_ms();
    if (!input_available()) s.poll.input_ran_dry = true;
}

// Between the checks' own looks, one more when a while has passed, once the input has run dry:
// a line that comes later is answered within about that while.
void look_if_long_since(SearchContext& ctx, i64 now) {
    const PollState& poll = ctx.state.poll;
    if (poll.input_ran_dry && now - poll.last_look >= LOOK_AFTER_MS) look(ctx);
}

// The clock is read at the checks between the looks when something depends on it.
bool clock_matters(const SearchContext& ctx) { return ctx.time.has_deadline() || ctx.state.poll.input_ran_dry; }

// A clock reading between the looks: the deadline, and a look when one is due.
void read_clock(SearchContext& ctx) {
    const i64 now = platform::clock_ms();
    watch_deadline(ctx, now);
    look_if_long_since(ctx, now);
}

}  // namespace

void start_polling(SearchContext& ctx) {
    ctx.state.poll.last_look = platform::clock_ms();
    ctx.state.poll.input_ran_dry = !input_available();
}

bool quiescence_must_stop(SearchContext& ctx) {
    SearchState& s = ctx.state;
    PollState& poll = s.poll;
    if (poll.quiescence_stopped) return true;
    if ((++poll.quiescence_counter & QUIESCENCE_DEADLINE_CHECK_MASK) == 0 && clock_matters(ctx)) read_clock(ctx);
    if (++poll.quiescence_run >= ctx.look_intervals.capture_nodes) {
        poll.quiescence_run = 0;
        look(ctx);
        if (s.stop) poll.quiescence_stopped = true;
    }
    return poll.quiescence_stopped;
}

void poll_input(SearchContext& ctx) {
    PollState& poll = ctx.state.poll;
    if (poll.poll_counter <= ctx.look_intervals.inner_nodes) {
        ++poll.poll_counter;
        if ((poll.poll_counter & DEADLINE_CHECK_MASK) == 0 && clock_matters(ctx)) read_clock(ctx);
        return;
    }
    look(ctx);
    const i64 now = platform::clock_ms();
    if (ctx.time.iteration_overran(now)) ctx.state.stop = true;
    watch_deadline(ctx, now);
    poll.poll_counter = 1;
}
