// How the engine ends itself on "quit" and when a "go" gives no usable limit: its message,
// the table released, exit status 1.
#pragma once

#include <string_view>

// `message` is written with its line end, unless it is empty.
[[noreturn]] void exit_engine(std::string_view message);
