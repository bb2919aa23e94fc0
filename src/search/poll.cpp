#include "search/poll.h"

#include <algorithm>

#include "ground/platform.h"
#include "search/search_state.h"

LookIntervals look_intervals;

namespace {

void (*look_at_input)() = nullptr;

void watch_deadline(i64 now) {
    if (!deadline_passed(now)) return;
    search_state.stop_search = true;
    search_state.quiescence_stopped = true;
}

}  // namespace

void start_polling(const SearchIo& io) { look_at_input = io.look_at_input; }

bool quiescence_must_stop() {
    SearchState& s = search_state;
    if (s.quiescence_stopped) return true;
    if (s.deadline != NO_DEADLINE && (++s.quiescence_counter & QUIESCENCE_DEADLINE_CHECK_MASK) == 0)
        watch_deadline(platform::clock_ms());
    if (++s.quiescence_run >= look_intervals.capture_nodes) {
        s.quiescence_run = 0;
        look_at_input();
        if (s.stop_search) s.quiescence_stopped = true;
    }
    return s.quiescence_stopped;
}

double elapsed_seconds() {
    return std::max(0.01, double(search_state.clock_now - search_state.iteration_start) / 1000.0);
}

bool deadline_passed(i64 now) {
    return search_state.deadline != NO_DEADLINE && now + DEADLINE_MARGIN_MS >= search_state.deadline;
}

void poll_input() {
    SearchState& s = search_state;
    if (s.poll_counter <= look_intervals.inner_nodes) {
        ++s.poll_counter;
        if ((s.poll_counter & DEADLINE_CHECK_MASK) == 0 && s.deadline != NO_DEADLINE) watch_deadline(platform::clock_ms());
        return;
    }
    look_at_input();
    s.clock_now = platform::clock_ms();
    if (s.time_limit > 0 && s.time_limit < elapsed_seconds()) s.stop_search = true;
    watch_deadline(s.clock_now);
    s.poll_counter = 1;
}
