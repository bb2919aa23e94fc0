#include "search/Iterative_Deepening.h"

#include "board/board.h"
#include "board/material.h"
#include "board/position_key.h"
#include "search/ordering.h"
#include "search/pv.h"
#include "search/root.h"
#include "search/search_state.h"
#include "ground/platform.h"
#include "ground/output.h"
#include "uci/poll.h"
#include "uci/report.h"

void Test_Deepening(int material_at_start, u64 key_at_start) {
    if (material_at_start != material_balance(&board)) out("ERROR test_eval != bitboard->eval(in Iterative_Deepening)\n");
    if (key_at_start != board.hash_key) out("\nERROR HESH Test_Deepening(in Iterative_Deepening) \n");
}

void test_after_search(u64 key_at_start) {
    if (key_at_start != board.hash_key) out("\nERROR HESH Test_Deepening(in Iterative_Deepening) \n");
    if (move_from(PV_search.move[0]) != best_from) out("ERROR from(in Iterative_Deepening)\n");
    if (move_to(PV_search.move[0]) != best_to) out("ERROR to(in Iterative_Deepening)\n");
}

void iterative_deepening(u8* search_depth, double* time_budget) {
    time_limit = *time_budget * 15.0;
    u8 mate_found = 0;

    board.value_white_material = count_material_white();
    board.value_black_material = count_material_black();
    const int material_at_start = material_balance(&board);

    compute_hash_key(&board);
    for (int k = 0; k <= MAX_PLY; ++k) key_path[k] = u64(k);
    key_path[0] = board.hash_key;
    const u64 key_at_start = board.hash_key;

    clear_ordering_tables();
    poll_counter = 0;
    stop_search = 0;

    u8 depth = 1;
    bool searched = false;
    if (*search_depth != 0) {
        for (;;) {
            if (mate_found == 1 || depth > MAX_ITERATION_DEPTH || stop_search != 0) break;
            nodes_root = 0;
            nodes = 0;
            iteration_start = platform::clock_ms();
            const int score = board.colour_move == WHITE ? root_white(depth) : root_black(depth);
            clock_now = platform::clock_ms();
            const double t = elapsed_seconds();
            searched = true;
            Test_Deepening(material_at_start, key_at_start);
            report_iteration(&mate_found, nodes + nodes_root, depth, score, t);
            if (*time_budget != -1.0 && t > *time_budget && depth >= 4) break;
            if (deadline_passed(clock_now)) break;
            ++depth;
            if (depth > *search_depth) break;
        }
    }
    report_bestmove(searched);
    test_after_search(key_at_start);
    out_flush();
}
