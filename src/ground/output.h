// SPDX-License-Identifier: GPL-3.0-or-later
// Everything the engine says goes through here to standard output. Text is gathered and
// written by out_flush(); every reply flushes before the engine waits for input or exits,
// so the interface never waits on bytes held back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

void out(std::string_view text);
void out_int(std::int64_t value);
void out_uint(std::uint64_t value);
void out_flush();

// Tests send the output into a string instead of standard output (nullptr: back again).
void output_capture(std::string* sink);
