// The legal moves after a "position" line, worked out in the test's own process with the
// engine's generator: what every reply of the binary is checked against.
#pragma once

#include <set>
#include <string>

#include "board/game_history.h"
#include "board/position_key.h"
#include "board_fixture.h"
#include "move/legal_moves.h"
#include "uci/command_loop.h"
#include "uci/move_text.h"

inline std::set<std::string> legal_moves_after(const std::string& position_line) {
    init_tables_once();
    static const bool keys = [] {
        init_zobrist_keys();  // repetitions are told apart by key
        return true;
    }();
    (void)keys;
    std::string discard;
    output_capture(&discard);
    dispatch_command(position_line);
    output_capture(nullptr);
    Move legal[256];
    const int count = legal_moves(&board, legal);
    std::set<std::string> texts;
    for (int k = 0; k < count; ++k) texts.insert(move_text(legal[k]));
    return texts;
}
