// SPDX-License-Identifier: GPL-3.0-or-later
#include "ground/line_reader.h"

#include "ground/output.h"
#include "ground/platform.h"

namespace {

bool failed = false;

}  // namespace

bool read_line(char (&buffer)[LINE_BUFFER_SIZE]) {
    out_flush();  // the interface must have every reply before the engine waits
    buffer[0] = 0;
    if (failed) return false;

    std::size_t length = 0;
    bool pending_cr = false;
    auto store = [&](char c) {
        if (length >= std::size_t(MAX_LINE_READ - 1)) return false;
        buffer[length++] = c;
        return true;
    };
    for (;;) {
        const int c = platform::read_byte();
        if (c < 0) {
            if (pending_cr && !store('\r')) break;
            buffer[length] = 0;
            failed = true;
            // A last line without a line feed still counts; the next read fails.
            return length > 0;
        }
        if (c == '\n') {
            buffer[length] = 0;
            return true;
        }
        if (pending_cr) {
            pending_cr = false;
            if (!store('\r')) break;
        }
        if (c == '\r') {
            pending_cr = true;
            continue;
        }
        if (!store(char(c))) break;
    }
    buffer[length] = 0;
    failed = true;  // too long: the rest of the input is not trusted to start a new line
    return false;
}

unsigned input_available() {
    if (failed) return 1;
    return platform::input_waiting() ? 1 : 0;
}
