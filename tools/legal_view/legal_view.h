// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's own move generator, run in this process, as the judge of what is legal:
// a "position" line is set up exactly as the engine sets it up, and moves are named in the
// protocol's notation. The stress tool and the tests of the binary check replies with it.
#pragma once

#include <string>
#include <vector>

#include "board/game.h"
#include "movegen/move_list.h"

struct LegalMove {
    std::string text;          // "e7e8q", as in "bestmove"
    std::string squares;       // "e7e8", as in "info currmove"
    std::string in_root_line;  // "e2e4 ", "e7e8q", "e5d6": as in the lines after each root move
    int type;                  // the engine's move type (castling, en passant, promotion, ...)
    bool capture;
    bool double_push;  // a pawn's two-square advance, which may allow an en passant reply
};

class LegalView {
public:
    // Builds the engine's tables once and the position keys of a first "uci"; the engine
    // library's output goes into a string here, never to this program's standard output.
    LegalView();

    // Sets up a whole "position ..." line. Returns what the engine wrote while doing it
    // (empty for a line whose moves are all legal).
    std::string set_position(const std::string& position_line);

    // The legal moves of the position set up last, in the engine's generation order.
    const std::vector<LegalMove>& moves() const { return root_moves_; }
    // Whether `text` ("e7e8q") names one of them.
    bool is_legal(const std::string& text) const;

    // Moves the engine generates in the position set up last but that leave the mover's
    // king attacked; the "position" command plays them without a test.
    std::vector<std::string> illegal_generated_moves();

    // Whether the side to move in the position set up last is in check, and which side
    // that is.
    bool in_check() const;
    bool white_to_move() const { return root_.colour_move == WHITE; }

    // How often the position set up last has stood on the board in the game the line
    // played, itself included (as the engine's game history records it).
    int occurrences() const;

    // Plays a line of moves from the position set up last and gives its longest legal
    // beginning: each move legal in the position the previous ones led to.
    std::vector<LegalMove> legal_prefix(const std::vector<std::string>& line);

private:
    std::vector<LegalMove> list_moves();

    std::string sink_;
    Game game_;
    Board root_{};
    std::vector<LegalMove> root_moves_;
};

bool is_promotion(int move_type);
bool is_castling(int move_type);
