// The operating system, all of it the engine uses: standard input byte by byte and the test
// whether a byte is waiting, standard output, a millisecond clock, and the end of the
// process. One implementation per system is chosen when the engine is built.
#pragma once

#include <cstddef>

#include "ground/types.h"

namespace platform {

// Puts both standard streams into binary mode where the system has a text mode, so that
// the engine sees and writes the same bytes everywhere. Called once, before any I/O.
void start();

// The next byte of standard input, blocking until it comes; -1 at the end of input or on
// an error. Reads straight from the input handle: nothing is buffered ahead.
int read_byte();

// True when reading would not block: a byte is waiting, or the input has ended.
bool input_waiting();

// Writes everything, or stops quietly once the reader has gone.
void write(const char* data, std::size_t size);

// A monotonic wall clock in milliseconds; only differences of two readings mean anything.
i64 clock_ms();

[[noreturn]] void exit(int status);

}  // namespace platform
