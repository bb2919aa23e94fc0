// History counters of quiet moves, [colour][piece code][to-square]: rewarded on cut-offs by
// the search, read by the quiet-move generators as the moves' ordering scores.
#pragma once

#include <cstdint>

extern std::int32_t history[2][7][64];
