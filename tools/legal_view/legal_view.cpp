// SPDX-License-Identifier: GPL-3.0-or-later
#include "legal_view/legal_view.h"

#include <algorithm>
#include <cstdlib>

#include "board/board.h"
#include "ground/output.h"
#include "move/legal_moves.h"
#include "movegen/all_moves.h"
#include "movegen/king_check.h"
#include "uci/command_loop.h"
#include "uci/move_text.h"
#include "uci/position_command.h"

bool is_promotion(int move_type) { return move_type >= MOVE_PROMOTE_KNIGHT; }
bool is_castling(int move_type) { return move_type == MOVE_CASTLE_KING_SIDE || move_type == MOVE_CASTLE_QUEEN_SIDE; }

LegalView::LegalView() {
    init_engine_tables();
    game_.keys.generate();  // what "uci" does first: repetitions are told apart by key
}

std::string LegalView::set_position(const std::string& position_line) {
    output_capture(&sink_);
    sink_.clear();
    clear_board(&game_.board);
    position_command(game_, position_line);
    root_ = game_.board;
    root_moves_ = list_moves();
    output_capture(nullptr);
    std::string written;
    written.swap(sink_);
    return written;
}

bool LegalView::is_legal(const std::string& text) const {
    return std::any_of(root_moves_.begin(), root_moves_.end(), [&](const LegalMove& m) { return m.text == text; });
}

std::vector<std::string> LegalView::illegal_generated_moves() {
    game_.board = root_;
    MoveList list;
    list.move_count = 0;
    generate_moves_of_side_to_move(list, &game_.board);
    std::vector<std::string> illegal;
    for (int k = 0; k < list.move_count; ++k) {
        const std::string text = move_text(list.moves[k], MoveSuffix::promotion);
        if (!is_legal(text)) illegal.push_back(text);
    }
    return illegal;
}

bool LegalView::in_check() const {
    return root_.colour_move == WHITE ? king_attacked<WHITE>(&root_) : king_attacked<BLACK>(&root_);
}

int LegalView::occurrences() const {
    const GameHistory& history = game_.history;
    return int(std::count(history.keys, history.keys + history.count + 1, history.keys[history.count]));
}

std::vector<LegalMove> LegalView::list_moves() {
    Move legal[256];
    const int count = legal_moves(&game_.board, legal);
    std::vector<LegalMove> list;
    list.reserve(std::size_t(count));
    for (int k = 0; k < count; ++k) {
        const int type = move_type(legal[k]);
        const bool capture = type == MOVE_CAPTURE || type == MOVE_EN_PASSANT || type >= MOVE_CAPTURE_PROMOTE_KNIGHT;
        list.push_back({move_text(legal[k], MoveSuffix::promotion), move_text(legal[k], MoveSuffix::none),
                        move_text(legal[k], MoveSuffix::promotion_or_blank), type, capture,
                        move_piece(legal[k]) == PIECE_PAWN && std::abs(move_to(legal[k]) - move_from(legal[k])) == 16});
    }
    return list;
}

std::vector<LegalMove> LegalView::legal_prefix(const std::vector<std::string>& line) {
    output_capture(&sink_);
    game_.board = root_;
    std::vector<LegalMove> played;
    for (const std::string& text : line) {
        const std::vector<LegalMove> here = played.empty() ? root_moves_ : list_moves();
        const auto found = std::find_if(here.begin(), here.end(), [&](const LegalMove& m) { return m.text == text; });
        if (found == here.end()) break;
        // The engine's own move reader: the first generated move with these squares, then
        // the promotion piece.
        const char move[6] = {' ', text[0], text[1], text[2], text[3], text.size() > 4 ? text[4] : char(0)};
        apply_move_text(game_.board, move);
        played.push_back(*found);
    }
    game_.board = root_;
    output_capture(nullptr);
    sink_.clear();
    return played;
}
