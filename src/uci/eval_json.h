// SPDX-License-Identifier: GPL-3.0-or-later
// The breakdown of the evaluation as JSON, for the page (the WebAssembly engine's own call):
//   {"form": "middle game" | "endgame",
//    "pawnTables": {"white": "king side", "black": "king side"},
//    "unitsPerCentipawn": 32,
//    "terms": [{"group": "king", "part": "placement", "white": 1876, "black": 1876}, ...],
//    "units": 393, "evaluation": 12, "material": {"white": 2675, "black": 2675},
//    "staticScore": 12, "sideToMove": "white", "scoreForSideToMove": 12}
// Terms are in the order and with the names of the table, in units of 1/32 centipawn, each
// side's share positive when good for that side; the other figures are in centipawns.
#pragma once

#include <string>
#include <string_view>

#include "eval/eval_breakdown.h"

std::string eval_json(const EvalBreakdown& breakdown);

// {"error": "fen error: " followed by the problem}.
std::string eval_json_error(std::string_view problem);
