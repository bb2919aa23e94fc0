// SPDX-License-Identifier: GPL-3.0-or-later
#include "uci/move_text.h"

std::string move_text(Move m, MoveSuffix suffix) {
    const int from = move_from(m), to = move_to(m);
    std::string text{char('a' + (from & 7)), char('1' + (from >> 3)), char('a' + (to & 7)), char('1' + (to >> 3))};
    if (suffix == MoveSuffix::none) return text;
    switch (move_type(m)) {
    case MOVE_PROMOTE_KNIGHT:
    case MOVE_CAPTURE_PROMOTE_KNIGHT: text += 'n'; break;
    case MOVE_PROMOTE_BISHOP:
    case MOVE_CAPTURE_PROMOTE_BISHOP: text += 'b'; break;
    case MOVE_PROMOTE_ROOK:
    case MOVE_CAPTURE_PROMOTE_ROOK: text += 'r'; break;
    case MOVE_PROMOTE_QUEEN:
    case MOVE_CAPTURE_PROMOTE_QUEEN: text += 'q'; break;
    case MOVE_QUIET:
    case MOVE_CAPTURE:
    case MOVE_CASTLE_QUEEN_SIDE:
    case MOVE_CASTLE_KING_SIDE:
        if (suffix == MoveSuffix::promotion_or_blank) text += ' ';
        break;
    default: break;
    }
    return text;
}
