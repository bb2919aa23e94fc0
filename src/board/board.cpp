// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/board.h"

#include <cstring>

#include "ground/output.h"

// Zeroes a position record, copies it, reports where a copy and the live record differ, and turns
// square characters into indices. save_test_board takes the snapshot and compare_test_board later
// holds it against the record, so the snapshot has to be taken before the moves whose undoing is
// being checked. Differences are only printed: neither record is changed and no result is
// returned.
void clear_board(Board* bitboard) { std::memset(bitboard, 0, sizeof *bitboard); }

// Plain assignment copies the arrays inside the record too, so later moves on the record leave the
// copy as it was.
void save_test_board(const Board* bitboard, Board& test) { test = *bitboard; }

void compare_test_board(const Board* bitboard, const Board& test) {
    const Board& b = *bitboard;
    struct Field {
        bool differs;
        const char* text;
    };
    // All the comparisons run while this table is built; the loop after it only prints. The word
    // "white" in the texts is fixed and says nothing about the side to move.
    const Field fields[] = {
        {test.all_piece != b.all_piece, "white test_all_piece != bitboard->all_piece"},
        {test.all_white_piece != b.all_white_piece, "white test_all_white_piece != bitboard->all_white_piece"},
        {test.all_black_piece != b.all_black_piece, "white test_all_black_piece != bitboard->all_black_piece"},
        {test.colour_move != b.colour_move, "white test_colour_move != bitboard->colour_move"},
        {test.taking_passage_yes != b.taking_passage_yes,
         "white test_taking_passage_yes != bitboard->taking_passage_yes"},
        {test.taking_passage_x != b.taking_passage_x, "white test_taking_passage_x != bitboard->taking_passage_x"},
        {test.taking_passage_y != b.taking_passage_y, "white test_taking_passage_y != bitboard->taking_passage_y"},
        {test.castling_Q != b.castling_Q, "white test_castling_Q != bitboard->castling_Q"},
        {test.castling_K != b.castling_K, "white test_castling_K != bitboard->castling_K"},
        {test.castling_q != b.castling_q, "white test_castling_q != bitboard->castling_q"},
        {test.castling_k != b.castling_k, "white test_castling_k != bitboard->castling_k"},
        {test.hash_key != b.hash_key, "white test_hash_key !=  bitboard->hash_key"},
        {test.value_white_material != b.value_white_material,
         "white test_value_white_material != bitboard->value_white_material"},
        {test.value_black_material != b.value_black_material,
         "white test_value_black_material != bitboard->value_black_material"},
    };
    for (const Field& f : fields) {
        if (f.differs) {
            out(f.text);
            out("\n");
        }
    }
    // The index is the piece code, and entry 0 is compared as well, so a stray write there shows
    // up.
    for (int n = 0; n < 7; ++n) {
        if (test.white_piece[n] != b.white_piece[n]) {
            out("white test_white_piece[n] = bitboard->white_piece[n]");
            out_int(n);
            out("\n");
        }
        if (test.black_piece[n] != b.black_piece[n]) {
            out("white test_black_piece[n] = bitboard->black_piece[n]");
            out_int(n);
            out("\n");
        }
    }
    // The index is the square: a difference on e4 is reported with 28, from 8 * 3 + 4.
    for (int k = 0; k < 64; ++k) {
        if (test.white_name_from_coord[k] != b.white_name_from_coord[k]) {
            out("white test_white_name_from_coord[k] = bitboard->white_name_from_coord[k]");
            out_int(k);
            out("\n");
        }
        if (test.black_name_from_coord[k] != b.black_name_from_coord[k]) {
            out("white test_black_name_from_coord[k] = bitboard->black_name_from_coord[k]");
            out_int(k);
            out("\n");
        }
    }
}

// 'e' gives 4; a capital letter or the terminator gives -1, which read_fen then stores in a byte
// as 255.
int file_index(char c) { return (c >= 'a' && c <= 'h') ? c - 'a' : -1; }

int rank_index(char c) { return (c >= '1' && c <= '8') ? c - '1' : -1; }
