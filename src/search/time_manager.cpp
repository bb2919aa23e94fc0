// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/time_manager.h"

#include <algorithm>

#include "board/board.h"

namespace {

constexpr double MS_PER_SECOND = 1000.0;

// The clock rule: the game is expected to last GAME_MOVES moves, and never fewer than
// MIN_MOVES_LEFT remain; a share of the increment is spent on top, and the whole is divided
// by BUDGET_DIVISOR, since an iteration that runs past the budget is still finished.
constexpr int GAME_MOVES = 60;
constexpr int MIN_MOVES_LEFT = 20;
constexpr double INCREMENT_SHARE = 0.2;
constexpr double BUDGET_DIVISOR = 3.0;

// No iteration starts after one of at least this depth took longer than the budget, so a
// timed search always completes this depth.
constexpr u8 BUDGET_MIN_DEPTH = 4;

// An iteration may run this many times the budget before the input checks abandon it.
constexpr double ITERATION_LIMIT_FACTOR = 15.0;

// The rule above can spend far more than the clock holds: an iteration runs to its end, and
// may take fifteen budgets. So the search has a hard limit too: the move time itself, or half
// the mover's remaining time less a reserve for everything around the search.
constexpr i64 CLOCK_RESERVE_MS = 50;

// Time kept in hand before the deadline for winding the search down and writing "bestmove".
constexpr i64 DEADLINE_MARGIN_MS = 15;

// In ms after "go" arrived, by the same precedence as the budget: none for a depth limit or
// "infinite"; the move time; or half the mover's remaining time less the reserve.
std::optional<i64> hard_limit_ms(const SearchLimits& limits, u8 colour) {
    if (limits.depth || limits.infinite) return std::nullopt;
    if (limits.movetime) return i64(*limits.movetime * MS_PER_SECOND);
    const std::optional<double> remaining = colour == WHITE ? limits.wtime : limits.btime;
    if (!remaining) return std::nullopt;
    const i64 limit = i64(*remaining * MS_PER_SECOND) / 2 - CLOCK_RESERVE_MS;
    return limit > 0 ? limit : 0;
}

}  // namespace

TimeManager::TimeManager(const SearchLimits& limits, u8 colour, int moves_played, i64 arrived) {
    std::optional<double> budget;
    if (limits.depth) {
        depth_ = *limits.depth;
    } else if (limits.infinite) {
        depth_ = MAX_ITERATION_DEPTH;
    } else if (limits.movetime) {
        budget = *limits.movetime;
        depth_ = MAX_ITERATION_DEPTH;
    } else if (limits.wtime || limits.btime) {
        const int moves_left = std::max(MIN_MOVES_LEFT, GAME_MOVES - moves_played / 2);
        // A missing clock counts as -1 s, which leaves a negative budget: the search then
        // stops after the smallest depth the budget rule allows.
        budget = colour == WHITE ? limits.wtime.value_or(-1.0) / moves_left + INCREMENT_SHARE * limits.winc
                                 : limits.btime.value_or(-1.0) / moves_left + INCREMENT_SHARE * limits.binc;
        depth_ = MAX_ITERATION_DEPTH;
    }
    // A budget of exactly -1 s stood for "none", before the division and after it.
    if (budget && *budget != -1.0 && *budget / BUDGET_DIVISOR != -1.0) {
        budget_ = *budget / BUDGET_DIVISOR;
        iteration_limit_ = *budget_ * ITERATION_LIMIT_FACTOR;
    }
    const std::optional<i64> limit = hard_limit_ms(limits, colour);
    deadline_ = limit ? arrived + *limit : NO_DEADLINE;
}

double TimeManager::iteration_seconds(i64 now) const {
    return std::max(0.01, double(now - iteration_start_) / MS_PER_SECOND);
}

bool TimeManager::may_start_another_iteration(u8 depth, double seconds, i64 now) const {
    if (budget_ && seconds > *budget_ && depth >= BUDGET_MIN_DEPTH) return false;
    return !deadline_near(now);
}

// A budget of zero or less gives no limit: the iteration rule alone ends such a search.
bool TimeManager::iteration_overran(i64 now) const {
    return iteration_limit_ > 0 && iteration_limit_ < iteration_seconds(now);
}

bool TimeManager::deadline_near(i64 now) const { return has_deadline() && now + DEADLINE_MARGIN_MS >= deadline_; }
