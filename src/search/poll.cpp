#include "search/poll.h"

#include <algorithm>

#include "ground/line_reader.h"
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

// One look at the input. What was waiting from the search's start is read at the checks' own
// rhythm, so a script that queues "stop" behind "go" cuts the search at the same node every
// time; once a look has found nothing waiting, whatever comes later comes at a moment no
// rhythm fixes, and a stop it brings ends the capture-only searches at once too.
void look() {
    SearchState& s = search_state;
    look_at_input();
    if (s.input_ran_dry && s.stop_search) s.quiescence_stopped = true;
    s.last_look = platform::clock_ms();
    if (!input_available()) s.input_ran_dry = true;
}

// Between the checks' own looks, one more when a while has passed, once the input has run dry:
// a line that comes later is answered within about that while.
void look_if_long_since(i64 now) {
    if (search_state.input_ran_dry && now - search_state.last_look >= LOOK_AFTER_MS) look();
}

// The clock is read at the checks between the looks when something depends on it.
bool clock_matters() { return search_state.deadline != NO_DEADLINE || search_state.input_ran_dry; }

}  // namespace

void start_polling(const SearchIo& io) {
    look_at_input = io.look_at_input;
    search_state.last_look = platform::clock_ms();
    search_state.input_ran_dry = !input_available();
}

bool quiescence_must_stop() {
    SearchState& s = search_state;
    if (s.quiescence_stopped) return true;
    if ((++s.quiescence_counter & QUIESCENCE_DEADLINE_CHECK_MASK) == 0 && clock_matters()) {
        const i64 now = platform::clock_ms();
        watch_deadline(now);
        look_if_long_since(now);
    }
    if (++s.quiescence_run >= look_intervals.capture_nodes) {
        s.quiescence_run = 0;
        look();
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
        if ((s.poll_counter & DEADLINE_CHECK_MASK) == 0 && clock_matters()) {
            const i64 now = platform::clock_ms();
            watch_deadline(now);
            look_if_long_since(now);
        }
        return;
    }
    look();
    s.clock_now = platform::clock_ms();
    if (s.time_limit > 0 && s.time_limit < elapsed_seconds()) s.stop_search = true;
    watch_deadline(s.clock_now);
    s.poll_counter = 1;
}
