// SPDX-License-Identifier: GPL-3.0-or-later
// A second, independent opinion on which moves are legal: another UCI program that answers
// "go perft 1" with one line per legal move. Used only when that program is installed.
#pragma once

#include <optional>
#include <set>
#include <string>

#include "child_process/child_process.h"

class PerftOracle {
public:
    // False (and the oracle stays off) when the program cannot be started or does not
    // answer "uci".
    bool start(const std::string& path);
    bool active() const { return active_; }

    // The legal moves after a "position ..." line; nothing when the oracle fails to answer,
    // which also turns it off.
    std::optional<std::set<std::string>> legal_moves(const std::string& position_line);

private:
    bool wait_for(const std::string& prefix, std::set<std::string>* moves);

    ChildProcess process_;
    bool active_ = false;
};
