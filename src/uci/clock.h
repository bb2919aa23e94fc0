// A monotonic wall clock in milliseconds; only differences of two readings mean anything.
#pragma once

#include <chrono>
#include <cstdint>

inline std::int64_t clock_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
