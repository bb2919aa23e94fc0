// SPDX-License-Identifier: GPL-3.0-or-later
// The operating system, all of it the engine uses: standard input byte by byte and the test
// whether a byte is waiting, standard output, a millisecond clock, memory for the
// transposition table, and the end of the process. One implementation per system is chosen
// when the engine is built.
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

// Zero-filled memory straight from the system, which hands out (and zeroes) each page only
// when it is first touched: a table of a gigabyte costs nothing until the search uses it.
// Where the system has large pages, memory of a quarter large page or more comes in whole
// large pages: random probes over it miss the address cache less, and touching it first
// costs a fraction. nullptr when the system refuses.
void* allocate_zeroed(std::size_t size);
void release(void* memory, std::size_t size);
// Makes memory from allocate_zeroed read as zeros again by giving its pages back rather
// than writing them. False when the system would not take the memory on again (it is
// then no longer usable).
bool zero_again(void* memory, std::size_t size);

[[noreturn]] void exit(int status);

}  // namespace platform
