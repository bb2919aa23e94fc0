// SPDX-License-Identifier: GPL-3.0-or-later
#include "ground/output.h"

#include <charconv>
#include <cstring>

#include "ground/platform.h"

namespace {

char buffer[1 << 16];
// Bytes 0 to used - 1 of buffer are waiting to be written; used never exceeds 65536.
std::size_t used = 0;
std::string* capture = nullptr;

void write_all(const char* data, std::size_t size) {
    if (capture)
        capture->append(data, size);
    else
        platform::write(data, size);
}

}  // namespace

void out_flush() {
    write_all(buffer, used);
    used = 0;
}

void out(std::string_view text) {
    if (used + text.size() > sizeof buffer) {
        out_flush();
        // The flush above keeps the order: longer text goes out directly behind what was gathered.
        // Text of exactly 65536 bytes still fits the emptied buffer.
        if (text.size() > sizeof buffer) {
            write_all(text.data(), text.size());
            return;
        }
    }
    std::memcpy(buffer + used, text.data(), text.size());
    used += text.size();
}

void out_int(std::int64_t value) {
    // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
    // room.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out(std::string_view(digits, std::size_t(result.ptr - digits)));
}

void out_uint(std::uint64_t value) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out(std::string_view(digits, std::size_t(result.ptr - digits)));
}

void output_capture(std::string* sink) {
    // Text gathered so far belongs to the old destination, so it leaves before the switch.
    out_flush();
    capture = sink;
}
