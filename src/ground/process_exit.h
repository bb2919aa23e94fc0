// SPDX-License-Identifier: GPL-3.0-or-later
// The one way the engine ends its process on purpose ("quit", a fatal error): the output
// gathered so far is written, then the process ends with the status.
#pragma once

[[noreturn]] void end_process(int status);

// A program that runs many sessions in one process (the fuzzer) ends a session instead: the
// handler is called in place of the process's end and must not return (it may throw).
using EndProcessHandler = void (*)(int status);
void set_end_process_handler(EndProcessHandler handler);
