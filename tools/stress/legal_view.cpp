#include "stress/legal_view.h"

#include <algorithm>
#include <cstdlib>

#include "uci/position_command.h"
#include "move/legal_moves.h"
#include "movegen/all_moves.h"
#include "movegen/king_check.h"
#include "uci/command_loop.h"
#include "uci/move_text.h"
#include "ground/output.h"

bool is_promotion(int move_type) { return move_type >= MOVE_PROMOTE_KNIGHT; }
bool is_castling(int move_type) { return move_type == MOVE_CASTLE_KING_SIDE || move_type == MOVE_CASTLE_QUEEN_SIDE; }

LegalView::LegalView() {
    output_capture(&sink_);
    init_engine_tables();
    dispatch_command("uci");  // the position keys, which setting up a position computes
    sink_.clear();
}

std::string LegalView::set_position(const std::string& position_line) {
    sink_.clear();
    dispatch_command(position_line);
    root_ = board;
    root_moves_ = list_moves();
    std::string written;
    written.swap(sink_);
    return written;
}

std::vector<std::string> LegalView::illegal_generated_moves() {
    board = root_;
    MoveList list;
    list.move_count = 0;
    generate_moves_of_side_to_move(list, &board);
    std::vector<std::string> illegal;
    for (int k = 0; k < list.move_count; ++k) {
        const std::string text = move_text(list.moves[k], MoveSuffix::promotion);
        if (std::none_of(root_moves_.begin(), root_moves_.end(), [&](const LegalMove& m) { return m.text == text; }))
            illegal.push_back(text);
    }
    return illegal;
}

bool LegalView::in_check() const {
    return root_.colour_move == WHITE ? king_attacked<WHITE>(&root_) : king_attacked<BLACK>(&root_);
}

std::vector<LegalMove> LegalView::list_moves() {
    Move legal[256];
    const int count = legal_moves(&board, legal);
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
    board = root_;
    std::vector<LegalMove> played;
    for (const std::string& text : line) {
        const std::vector<LegalMove> here = played.empty() ? root_moves_ : list_moves();
        const auto found = std::find_if(here.begin(), here.end(), [&](const LegalMove& m) { return m.text == text; });
        if (found == here.end()) break;
        // The engine's own move reader: the first generated move with these squares, then
        // the promotion piece.
        const char move[6] = {' ', text[0], text[1], text[2], text[3], text.size() > 4 ? text[4] : char(0)};
        apply_move_text(move);
        played.push_back(*found);
    }
    board = root_;
    sink_.clear();
    return played;
}
