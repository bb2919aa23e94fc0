// SPDX-License-Identifier: GPL-3.0-or-later
// The breakdown of the evaluation as a table for a terminal ("orvex eval").
#pragma once

#include <string>
#include <string_view>

#include "eval/eval_breakdown.h"

// The position's line, its form, one row per part (White's share, Black's, their difference
// in centipawns to two places, and the difference in units of 1/32 centipawn, which add up
// exactly), then the sum, the evaluation the search takes from it, the material and the
// static score. Lines end in a line feed.
std::string eval_table(std::string_view fen, const EvalBreakdown& breakdown);

// Units as centipawns to two places, rounded half away from zero: -1 is "-0.03", 16 "0.50".
std::string centipawns_text(int units);
