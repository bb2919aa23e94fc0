// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a signed decimal number from the front of a text, as the protocol's numbers are
// read: leading white space skipped, an optional sign, digits up to the first other
// character, 0 without digits. A value beyond 32 bits saturates to the int32 range.
#pragma once

#include <cstdint>
#include <string_view>

std::int32_t read_number(std::string_view text);
