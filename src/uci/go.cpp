#include "uci/go.h"

#include <algorithm>

#include "board/board.h"
#include "board/game_history.h"
#include "ground/platform.h"
#include "hash/hash.h"
#include "search/search_state.h"
#include "uci/engine_exit.h"
#include "uci/number.h"
#include "uci/report.h"
#include "uci/search_input.h"

namespace {

constexpr double MS_PER_SECOND = 1000.0;

// Depth of searches that only a clock, or nothing, ends.
constexpr u8 UNLIMITED_DEPTH = MAX_ITERATION_DEPTH;

// The clock rule: the game is expected to last GAME_MOVES moves, and never fewer than
// MIN_MOVES_LEFT remain; a share of the increment is spent on top, and the whole is
// divided by BUDGET_DIVISOR, since an iteration that runs past the budget is still finished.
constexpr int GAME_MOVES = 60;
constexpr int MIN_MOVES_LEFT = 20;
constexpr double INCREMENT_SHARE = 0.2;
constexpr double BUDGET_DIVISOR = 3.0;

// The hard limit: never more than half the mover's remaining time, less a reserve for
// everything around the search.
constexpr i64 CLOCK_RESERVE_MS = 50;

// The number after a keyword's first occurrence, or nothing when the keyword is absent. The
// value starts one character after the keyword; a missing value reads as 0. Clock values end
// at the first blank from the value's first character on.
std::optional<i32> find_number(std::string_view line, std::string_view keyword, bool cut_at_blank) {
    const std::size_t at = line.find(keyword);
    if (at == std::string_view::npos) return std::nullopt;
    const std::size_t start = at + keyword.size() + 1;
    std::string_view value = start < line.size() ? line.substr(start) : std::string_view();
    if (cut_at_blank) value = value.substr(0, value.find(' '));
    return read_number(value);
}

std::optional<double> seconds(std::optional<i32> ms) {
    if (!ms || *ms == -1000) return std::nullopt;
    return *ms / MS_PER_SECOND;
}

std::optional<u8> low_byte(std::optional<i32> n) {
    if (!n || u8(*n) == 255) return std::nullopt;
    return u8(*n);
}

// In ms after "go" arrived, by the same precedence as the budget: none for a depth limit or
// "infinite"; the move time; or half the mover's remaining time less the reserve.
std::optional<i64> hard_limit_ms(const GoLimits& limits, u8 colour) {
    if (limits.depth || limits.infinite) return std::nullopt;
    if (limits.movetime) return i64(*limits.movetime * MS_PER_SECOND);
    const std::optional<double> remaining = colour == WHITE ? limits.wtime : limits.btime;
    if (!remaining) return std::nullopt;
    const i64 limit = i64(*remaining * MS_PER_SECOND) / 2 - CLOCK_RESERVE_MS;
    return limit > 0 ? limit : 0;
}

}  // namespace

SearchIo go_search_io = {look_at_input, report_currmove, report_root_move, report_iteration, report_bestmove};

GoLimits parse_go(std::string_view line) {
    GoLimits limits;
    limits.infinite = line.find("infinite") != std::string_view::npos;
    limits.depth = low_byte(find_number(line, "depth", false));
    limits.movetime = seconds(find_number(line, "movetime", false));
    limits.wtime = seconds(find_number(line, "wtime", true));
    limits.btime = seconds(find_number(line, "btime", true));
    if (const auto n = find_number(line, "winc", true)) limits.winc = *n / MS_PER_SECOND;
    if (const auto n = find_number(line, "binc", true)) limits.binc = *n / MS_PER_SECOND;
    return limits;
}

void check_go(const GoLimits& limits) {
    if (!limits.wtime && !limits.btime && !limits.depth && !limits.movetime && !limits.infinite)
        exit_engine("Orvex: illegal go command. I am terminated.");
}

SearchPlan allocate_time(const GoLimits& limits, u8 colour, int moves_played, i64 arrived) {
    SearchPlan plan;
    std::optional<double> budget;
    if (limits.depth) {
        plan.depth = *limits.depth;
    } else if (limits.infinite) {
        plan.depth = UNLIMITED_DEPTH;
    } else if (limits.movetime) {
        budget = *limits.movetime;
        plan.depth = UNLIMITED_DEPTH;
    } else if (limits.wtime || limits.btime) {
        const int moves_left = std::max(MIN_MOVES_LEFT, GAME_MOVES - moves_played / 2);
        // A missing clock counts as -1 s, which leaves a negative budget: the search then
        // stops after the smallest depth the budget rule allows.
        budget = colour == WHITE ? limits.wtime.value_or(-1.0) / moves_left + INCREMENT_SHARE * limits.winc
                                 : limits.btime.value_or(-1.0) / moves_left + INCREMENT_SHARE * limits.binc;
        plan.depth = UNLIMITED_DEPTH;
    }
    // A budget of exactly -1 s stood for "none", before the division and after it.
    if (budget && *budget != -1.0 && *budget / BUDGET_DIVISOR != -1.0) plan.budget = *budget / BUDGET_DIVISOR;
    const std::optional<i64> limit = hard_limit_ms(limits, colour);
    plan.deadline = limit ? arrived + *limit : NO_DEADLINE;
    return plan;
}

void go_command(std::string_view line) {
    const i64 arrived = platform::clock_ms();
    const GoLimits limits = parse_go(line);
    check_go(limits);
    const SearchPlan plan = allocate_time(limits, board.colour_move, game_history_count, arrived);
    transposition_table.advance_age();
    iterative_deepening(&board, plan, go_search_io);
}
