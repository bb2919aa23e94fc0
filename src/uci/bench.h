// SPDX-License-Identifier: GPL-3.0-or-later
// The benchmark: a fixed list of positions, each searched from a cleared table to a fixed
// depth. Its total node count is the engine's signature, which changes exactly when the
// search's behaviour changes.
#pragma once

#include <optional>
#include <string>
#include <vector>

constexpr int BENCH_DEFAULT_DEPTH = 9;

// A depth written as plain decimal digits, 1 to the search's deepest iteration; nothing
// otherwise.
std::optional<int> parse_bench_depth(const char* text);

// Prints one line per position, then "Raw nodes: N", "Raw nodes/second: R" (every position
// the search entered) and, last, "Nodes searched: N" and "Nodes/second: R" (the node counts
// the iterations report). The searches never look at standard input. Returns the process's
// exit status.
int run_bench(int depth);

// The same on other positions (FEN texts), each from a cleared table.
int run_bench(int depth, const std::vector<std::string>& fens);
