// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/fen.h"

#include "board/board.h"
#include "ground/output.h"

namespace {

// The piece letters in code order: the letter at index k stands for piece code k + 1.
constexpr std::string_view white_letters = "PNBRQK";
constexpr std::string_view black_letters = "pnbrqk";

void place(Board& b, int colour, int code, int square) {
    const Bitboard bit = square_bit[square];
    if (colour == WHITE) {
        b.all_white_piece |= bit;
        b.white_piece[code] |= bit;
        b.white_name_from_coord[square] = u8(code);
    } else {
        b.all_black_piece |= bit;
        b.black_piece[code] |= bit;
        b.black_name_from_coord[square] = u8(code);
    }
}

// A piece off the board would be written outside the record, and a pawn on the rank where
// its own side promotes would be pushed off it by the move generators.
bool placeable(int colour, int code, int row, int file) {
    if (row > 7 || file > 7) return false;
    if (code == PIECE_PAWN && row == (colour == WHITE ? 0 : 7)) return false;
    return true;
}

// Castling moves king and rook from their home squares, and nothing else checks that they
// stand there: a right the text claims without them is dropped. Interfaces do send such
// texts, and the position stays usable.
template <u8 C>
void keep_possible_castling(Board& b) {
    constexpr int base = C == WHITE ? 0 : 56;  // a1 or a8
    const auto& names = names_of<C>(b);
    const bool king_home = names[base + 4] == PIECE_KING;
    if (!king_home || names[base] != PIECE_ROOK) queen_side_castling<C>(b) = 0;
    if (!king_home || names[base + 7] != PIECE_ROOK) king_side_castling<C>(b) = 0;
}

}  // namespace

void read_fen(Board* bitboard, std::string_view line) {
    Board& b = *bitboard;
    clear_board(bitboard);
    const std::size_t end = line.size();
    // Every read stops at the end of the line; a missing character reads as the terminator.
    auto at = [&](std::size_t k) { return k < end ? line[k] : '\0'; };

    std::size_t i = FEN_START_INDEX;
    int row = 0;
    bool dropped = false;
    while (i < end && line[i] != ' ') {
        int file = 0;
        while (i < end && line[i] != ' ' && line[i] != '/') {
            const char c = line[i];
            const std::size_t white = white_letters.find(c);
            const std::size_t black = black_letters.find(c);
            if (white != std::string_view::npos || black != std::string_view::npos) {
                const int colour = white != std::string_view::npos ? WHITE : BLACK;
                const int code = int(colour == WHITE ? white : black) + 1;
                if (placeable(colour, code, row, file))
                    place(b, colour, code, 8 * (7 - row) + file);
                else
                    dropped = true;
                file += 1;
            } else if (c >= '1' && c <= '8') {
                file += c - '0';
            } else {
                file += 1;  // any other character stands for one empty square
            }
            ++i;
        }
        if (i < end && line[i] == '/') {
            ++row;
            ++i;
        }
    }
    b.all_piece = b.all_white_piece | b.all_black_piece;

    auto finish = [&] {
        keep_possible_castling<WHITE>(b);
        keep_possible_castling<BLACK>(b);
        if (dropped) out("WARNING ! fen error\n");
    };
    while (i < end && line[i] == ' ') ++i;
    if (i >= end) return finish();
    if (line[i] == 'w') b.colour_move = 1;
    if (line[i] == 'b') b.colour_move = 0;

    i += 2;  // the side letter and exactly one blank
    b.castling_K = b.castling_Q = b.castling_k = b.castling_q = 0;
    for (; i < end && line[i] != ' '; ++i) {
        switch (line[i]) {
        case 'K': b.castling_K = 1; break;
        case 'Q': b.castling_Q = 1; break;
        case 'k': b.castling_k = 1; break;
        case 'q': b.castling_q = 1; break;
        default: break;
        }
    }

    while (i < end && line[i] == ' ') ++i;
    b.taking_passage_yes = b.taking_passage_x = b.taking_passage_y = 0;
    if (i >= end) return finish();
    if (line[i] != '-') {
        b.taking_passage_yes = 1;
        b.taking_passage_x = u8(file_index(line[i]));
        b.taking_passage_y = u8(rank_index(at(i + 1)));
    }
    finish();
}
