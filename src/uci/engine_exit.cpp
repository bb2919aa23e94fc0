// SPDX-License-Identifier: GPL-3.0-or-later
// How the engine ends itself on "quit" and when a "go" gives no usable limit.
#include "ground/output.h"
#include "ground/process_exit.h"
#include "uci/engine.h"

void Engine::exit(std::string_view message) {
    if (!message.empty()) {
        out(message);
        out("\n");
    }
    table.free_hash_table();
    end_process(1);
}
