// SPDX-License-Identifier: GPL-3.0-or-later
#include "uci/command_loop.h"

#include <string>

#include "eval/evaluate.h"
#include "ground/line_reader.h"
#include "ground/output.h"
#include "ground/platform.h"
#include "movegen/attacks.h"
#include "uci/engine.h"
#include "uci/go.h"
#include "uci/number.h"
#include "uci/position_command.h"

namespace {

char command_line[LINE_BUFFER_SIZE];

}  // namespace

void Engine::new_keys_and_table() {
    game.keys.generate();
    table.create_hash_table();
    table.clear_hash_table();
    table.set_age(0);
}

u16 parse_hash_value(std::string_view line) {
    const std::size_t at = line.find("Hash value");
    if (at == std::string_view::npos || at + 11 > line.size()) return 0;
    return u16(read_number(line.substr(at + 11)));
}

void Engine::dispatch(std::string_view line) {
    if (line.starts_with("ucinewgame")) {
        table.set_age(0);
        table.clear_hash_table();
    } else if (line.starts_with("uci")) {
        out("id name Orvex_m1_5_Beta_20_10_2011\n");
        out("id author Quorvath Selvin\n");
        out("option name Hash type spin default 1 min 1 max 1024\n");
        new_keys_and_table();
        out("uciok \n");
    } else if (line.starts_with("setoption")) {
        const u16 megabytes = parse_hash_value(line);
        if (megabytes != 0) {
            table.resize_hash_table(megabytes);
            table.clear_hash_table();
        }
    } else if (line.starts_with("isready")) {
        out("readyok \n\n");
    } else if (line.starts_with("position")) {
        clear_board(&game.board);
        position_command(game, line);
    } else if (line.starts_with("go")) {
        go_command(*this, line);
    } else if (line.starts_with("quit")) {
        exit("");
    } else {
        out("WARNING ! Unknown command\n");
    }
    out_flush();
}

void init_engine_tables() {
    init_attack_tables();
    init_eval_caches();
}

int command_loop() {
    platform::start();
    init_engine_tables();
    Engine engine;
    while (read_line(command_line)) {
        // Each handler gets its own copy of the line, up to the first zero byte.
        const std::string line(command_line);
        engine.dispatch(line);
    }
    out_flush();
    return 0;
}
