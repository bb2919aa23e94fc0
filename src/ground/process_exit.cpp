// SPDX-License-Identifier: GPL-3.0-or-later
#include "ground/process_exit.h"

#include "ground/output.h"
#include "ground/platform.h"

namespace {

EndProcessHandler handler = nullptr;

}  // namespace

void end_process(int status) {
    // Flushed before the handler runs, because a handler that throws skips everything after it.
    out_flush();
    if (handler) handler(status);
    platform::exit(status);
}

void set_end_process_handler(EndProcessHandler h) { handler = h; }
