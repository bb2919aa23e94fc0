#include "uci/poll.h"

#include <algorithm>
#include <cstring>

#include "hash/hash.h"
#include "search/search_state.h"
#include "ground/platform.h"
#include "ground/output.h"
#include "ground/process_exit.h"

u16 poll_counter;
std::int64_t iteration_start;
std::int64_t clock_now;
double time_limit;
std::int64_t search_deadline = NO_DEADLINE;

bool out_of_time;

namespace {

char poll_line[LINE_BUFFER_SIZE];
u16 quiescence_counter;

void watch_deadline(std::int64_t now) {
    if (!deadline_passed(now)) return;
    stop_search = 1;
    out_of_time = true;
}

}  // namespace

void start_deadline_watch(std::int64_t deadline) {
    search_deadline = deadline;
    out_of_time = false;
    quiescence_counter = 0;
}

bool quiescence_deadline_check() {
    if (!out_of_time && (++quiescence_counter & QUIESCENCE_DEADLINE_CHECK_MASK) == 0) watch_deadline(platform::clock_ms());
    return out_of_time;
}

double elapsed_seconds() { return std::max(0.01, double(clock_now - iteration_start) / 1000.0); }

bool deadline_passed(std::int64_t now) {
    return search_deadline != NO_DEADLINE && now + DEADLINE_MARGIN_MS >= search_deadline;
}

void poll_input() {
    if (poll_counter <= POLL_INTERVAL) {
        ++poll_counter;
        if ((poll_counter & DEADLINE_CHECK_MASK) == 0 && search_deadline != NO_DEADLINE) watch_deadline(platform::clock_ms());
        return;
    }
    if (input_available()) {
        if (!read_line(poll_line)) {
            stop_search = 1;  // the interface has gone: finish with the result in hand
        } else if (std::strcmp(poll_line, "quit") == 0) {
            out("Orvex: quit command. I am terminated.\n");
            transposition_table.free_hash_table();
            end_process(1);
        } else if (std::strcmp(poll_line, "stop") == 0) {
            stop_search = 1;
        } else if (std::strncmp(poll_line, "isready", 7) == 0) {
            // Interfaces ping a thinking engine and must get the answer an idle one gives.
            out("readyok \n\n");
            out_flush();
        }
    }
    clock_now = platform::clock_ms();
    if (time_limit > 0 && time_limit < elapsed_seconds()) stop_search = 1;
    watch_deadline(clock_now);
    poll_counter = 1;
}
