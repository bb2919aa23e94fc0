#include "search/history.h"

std::int32_t history[2][7][64];
