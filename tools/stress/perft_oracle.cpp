// SPDX-License-Identifier: GPL-3.0-or-later
#include "stress/perft_oracle.h"

#include <unistd.h>

namespace {

constexpr std::int64_t ANSWER_TIMEOUT_US = 20'000'000;

}  // namespace

bool PerftOracle::start(const std::string& path) {
    if (path.empty() || ::access(path.c_str(), X_OK) != 0) return false;
    if (!process_.start({path})) return false;
    active_ = process_.write("uci\n") && wait_for("uciok", nullptr);
    if (!active_) process_.kill_now();
    return active_;
}

bool PerftOracle::wait_for(const std::string& prefix, std::set<std::string>* moves) {
    const std::int64_t deadline = now_us() + ANSWER_TIMEOUT_US;
    while (now_us() < deadline) {
        process_.pump(deadline - now_us());
        while (process_.has_line()) {
            const std::string line = process_.pop_line().text;
            if (line.rfind(prefix, 0) == 0) return true;
            // "e2e4: 1", "e7e8q: 1"
            const std::size_t colon = line.find(": ");
            if (moves && (colon == 4 || colon == 5)) moves->insert(line.substr(0, colon));
        }
        if (process_.output_ended()) break;
    }
    return false;
}

std::optional<std::set<std::string>> PerftOracle::legal_moves(const std::string& position_line) {
    if (!active_) return std::nullopt;
    std::set<std::string> moves;
    if (!process_.write(position_line + "\ngo perft 1\n") || !wait_for("Nodes searched", &moves)) {
        active_ = false;
        process_.kill_now();
        return std::nullopt;
    }
    return moves;
}
