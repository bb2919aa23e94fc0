#include "uci/go.h"

#include <string_view>

#include "board/board.h"
#include "board/position.h"
#include "hash/hash.h"
#include "search/Iterative_Deepening.h"
#include "ground/platform.h"
#include "uci/number.h"
#include "ground/output.h"
#include "ground/process_exit.h"
#include "uci/poll.h"

double go_wtime;
double go_btime;
double go_winc;
double go_binc;
double go_movetime;
u8 go_depth;
u8 go_movestogo;
u8 go_infinite;

namespace {

// The value of a keyword starts one character after it; a missing value reads as 0.
std::string_view value_after(std::string_view line, std::size_t at, std::string_view keyword) {
    const std::size_t start = at + keyword.size() + 1;
    return start < line.size() ? line.substr(start) : std::string_view();
}

// The number after a keyword's first occurrence, or nothing when the keyword is absent.
// Clock values end at the first blank from the value's first character on.
bool find_number(std::string_view line, std::string_view keyword, bool cut_at_blank, std::int32_t& number) {
    const std::size_t at = line.find(keyword);
    if (at == std::string_view::npos) return false;
    std::string_view value = value_after(line, at, keyword);
    if (cut_at_blank) value = value.substr(0, value.find(' '));
    number = read_number(value);
    return true;
}

}  // namespace

void parse_go(std::string_view line) {
    std::int32_t n;
    if (line.find("infinite") != std::string_view::npos) go_infinite = 1;
    if (find_number(line, "depth", false, n)) go_depth = u8(n);
    if (find_number(line, "movetime", false, n)) go_movetime = n / 1000.0;
    if (find_number(line, "movestogo", false, n)) go_movestogo = u8(n);
    if (find_number(line, "wtime", true, n)) go_wtime = n / 1000.0;
    if (find_number(line, "btime", true, n)) go_btime = n / 1000.0;
    if (find_number(line, "winc", true, n)) go_winc = n / 1000.0;
    if (find_number(line, "binc", true, n)) go_binc = n / 1000.0;
}

void check_go() {
    if (go_wtime == -1.0 && go_btime == -1.0 && go_depth == 255 && go_movetime == -1.0 && go_infinite == 0) {
        out("Orvex: illegal go command. I am terminated.\n");
        transposition_table.free_hash_table();
        end_process(1);
    }
}

void allocate_time(u8* search_depth, double* time_budget) {
    if (go_depth != 255) {
        *search_depth = go_depth;  // a depth limit overrides every clock
    } else if (go_infinite == 1) {
        *search_depth = MAX_ITERATION_DEPTH;
    } else if (go_movetime != -1.0) {
        *time_budget = go_movetime;
        *search_depth = MAX_ITERATION_DEPTH;
    } else if (go_wtime != -1.0 || go_btime != -1.0) {
        int moves_left = 60 - game_history_count / 2;
        if (moves_left < 20) moves_left = 20;
        if (board.colour_move == WHITE)
            *time_budget = go_wtime / moves_left + 0.2 * go_winc;
        else
            *time_budget = go_btime / moves_left + 0.2 * go_binc;
        *search_depth = MAX_ITERATION_DEPTH;
    }
    if (*time_budget != -1.0) *time_budget /= 3.0;
}

namespace {

// The hard limit that keeps the engine on the clock, in ms after "go" arrived, following
// the same precedence as the budget: none for a depth limit or "infinite"; the move time;
// or half the mover's remaining time less a 50 ms reserve.
std::int64_t hard_limit_ms() {
    if (go_depth != 255 || go_infinite == 1) return NO_DEADLINE;
    if (go_movetime != -1.0) return std::int64_t(go_movetime * 1000.0);
    const double remaining = board.colour_move == WHITE ? go_wtime : go_btime;
    if (remaining == -1.0) return NO_DEADLINE;  // the mover's clock was not given
    const std::int64_t limit = std::int64_t(remaining * 1000.0) / 2 - 50;
    return limit > 0 ? limit : 0;
}

}  // namespace

void go_command(std::string_view line) {
    const std::int64_t arrived = platform::clock_ms();
    go_wtime = -1.0;
    go_btime = -1.0;
    go_winc = 0.0;
    go_binc = 0.0;
    go_movetime = -1.0;
    go_depth = 255;
    go_movestogo = 255;
    go_infinite = 0;
    u8 search_depth = 0;
    double time_budget = -1.0;

    parse_go(line);
    check_go();
    allocate_time(&search_depth, &time_budget);
    transposition_table.advance_age();

    const std::int64_t limit = hard_limit_ms();
    start_deadline_watch(limit == NO_DEADLINE ? NO_DEADLINE : arrived + limit);
    iterative_deepening(&search_depth, &time_budget);
}
