#include "board/position.h"

#include "board/board.h"
#include "board/fen.h"
#include "board/position_key.h"
#include "move/make_move.h"
#include "movegen/all_moves.h"
#include "ground/output.h"

u64 game_history[GAME_HISTORY_SIZE];
u16 game_history_count;

void apply_move_text(const char (&move_text)[6]) {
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
    if (board.colour_move == WHITE)
        make_move_white(&board, list, u8(chosen), 0);
    else
        make_move_black(&board, list, u8(chosen), 0);
}

void position_command(std::string_view line) {
    read_fen(line.starts_with("position fen") ? line : START_POSITION_LINE);

    for (int k = 0; k < GAME_HISTORY_SIZE; ++k) game_history[k] = u64(k);
    compute_hash_key(&board);
    game_history[0] = board.hash_key;
    game_history_count = 0;

    const std::size_t moves = line.find("moves");
    if (moves == std::string_view::npos) return;

    // Moves sit at fixed steps of five characters (six with a promotion letter).
    for (std::size_t j = moves + 6; j + 3 < line.size(); j += 5) {
        char move_text[6] = {' ', line[j], line[j + 1], line[j + 2], line[j + 3], 0};
        if (j + 4 < line.size() && line[j + 4] != ' ') {
            move_text[5] = line[j + 4];
            ++j;
        }
        apply_move_text(move_text);
        compute_hash_key(&board);
        // The history holds the start and 999 moves; later moves are played but not recorded.
        if (game_history_count < GAME_HISTORY_SIZE - 1) {
            ++game_history_count;
            game_history[game_history_count] = board.hash_key;
        }
    }
}
