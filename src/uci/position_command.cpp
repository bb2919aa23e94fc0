// SPDX-License-Identifier: GPL-3.0-or-later
#include "uci/position_command.h"

#include "board/fen.h"
#include "ground/output.h"
#include "move/make_move.h"
#include "movegen/all_moves.h"

void apply_move_text(Board& board, const char (&move_text)[6]) {
    // Squares in byte arithmetic: a character outside a-h or 1-8 gives a square off the board.
    const u8 from = u8(8 * u8(rank_index(move_text[2])) + u8(file_index(move_text[1])));
    const u8 to = u8(8 * u8(rank_index(move_text[4])) + u8(file_index(move_text[3])));

    MoveList list;
    generate_moves_of_side_to_move(list, &board);

    int found = -1;
    for (int i = 0; i < list.move_count; ++i)
        if (move_from(list.moves[i]) == from && move_to(list.moves[i]) == to) {
            found = i;
            break;
        }

    // The four promotions of one pawn move stand together as queen, rook, bishop, knight.
    int chosen = -1;
    if (found >= 0) {
        switch (move_text[5]) {
        case 0:
        case 'q': chosen = found; break;
        case 'r': chosen = found + 1; break;
        case 'b': chosen = found + 2; break;
        case 'n': chosen = found + 3; break;
        default: break;
        }
    }
    if (chosen < 0 || chosen >= list.move_count) {
        out("WARNING ! moves error\n");
        return;
    }
    UndoRecord undo;  // nothing takes these moves back
    if (board.colour_move == WHITE)
        make_move<WHITE>(&board, list.moves[chosen], undo);
    else
        make_move<BLACK>(&board, list.moves[chosen], undo);
}

void position_command(Game& game, std::string_view line) {
    Board& board = game.board;
    read_fen(&board, line.starts_with("position fen") ? line : START_POSITION_LINE);
    compute_hash_key(&board, game.keys);
    game.history.start(board.hash_key);

    const std::size_t moves = line.find("moves");
    if (moves == std::string_view::npos) return;

    // Moves sit at fixed steps of five characters (six with a promotion letter).
    for (std::size_t j = moves + 6; j + 3 < line.size(); j += 5) {
        char move_text[6] = {' ', line[j], line[j + 1], line[j + 2], line[j + 3], 0};
        if (j + 4 < line.size() && line[j + 4] != ' ') {
            move_text[5] = line[j + 4];
            ++j;
        }
        apply_move_text(board, move_text);
        compute_hash_key(&board, game.keys);
        game.history.record(board.hash_key);
    }
}
