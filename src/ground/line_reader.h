// SPDX-License-Identifier: GPL-3.0-or-later
// Standard input as command lines. Bytes are taken one at a time straight from the input
// handle, so nothing beyond the current line is ever read ahead and the non-blocking test
// below stays true to what is still waiting.
#pragma once

#include <cstddef>

// A line holds at most 65533 characters; a longer one fails the input like its end.
constexpr int MAX_LINE_READ = 65534;
constexpr std::size_t LINE_BUFFER_SIZE = 65536;

// Reads one line into buffer (zero-terminated, line feed consumed, one carriage return
// before it dropped). Returns false when the input ended before any character, when the
// line is too long, or when an earlier read failed: once failed, input stays failed.
bool read_line(char (&buffer)[LINE_BUFFER_SIZE]);

// Non-zero when a read would not block: a byte is waiting, or the input has ended.
unsigned input_available();
