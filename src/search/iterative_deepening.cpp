#include "search/iterative_deepening.h"

#include "board/material.h"
#include "board/position_key.h"
#include "ground/output.h"
#include "ground/platform.h"
#include "move/legal_moves.h"
#include "search/poll.h"
#include "search/pv.h"
#include "search/root.h"
#include "search/score.h"
#include "search/search_state.h"

namespace {

void test_key(const Board* bitboard, u64 key_at_start) {
    if (key_at_start != bitboard->hash_key) out("\nERROR HESH Test_Deepening(in Iterative_Deepening) \n");
}

}  // namespace

void test_deepening(const Board* bitboard, int material_at_start, u64 key_at_start) {
    if (material_at_start != material_balance(bitboard)) out("ERROR test_eval != bitboard->eval(in Iterative_Deepening)\n");
    test_key(bitboard, key_at_start);
}

void test_after_search(const Board* bitboard, u64 key_at_start) {
    test_key(bitboard, key_at_start);
    if (move_from(PV_search.move[0]) != best_from) out("ERROR from(in Iterative_Deepening)\n");
    if (move_to(PV_search.move[0]) != best_to) out("ERROR to(in Iterative_Deepening)\n");
}

void iterative_deepening(Board* bitboard, const SearchPlan& plan, const SearchIo& io) {
    bitboard->value_white_material = count_material_white(bitboard);
    bitboard->value_black_material = count_material_black(bitboard);
    const int material_at_start = material_balance(bitboard);
    compute_hash_key(bitboard);
    const u64 key_at_start = bitboard->hash_key;

    start_search_state(key_at_start, plan.deadline);
    start_polling(io);
    SearchState& s = search_state;
    if (plan.budget) s.time_limit = *plan.budget * ITERATION_LIMIT_FACTOR;

    bool searched = false;
    for (u8 depth = 1; depth <= plan.depth && depth <= MAX_ITERATION_DEPTH && !s.stop_search; ++depth) {
        s.nodes_root = 0;
        s.nodes = 0;
        s.iteration_start = platform::clock_ms();
        const int score = bitboard->colour_move == WHITE ? root<WHITE>(bitboard, depth, io) : root<BLACK>(bitboard, depth, io);
        s.clock_now = platform::clock_ms();
        const double elapsed = elapsed_seconds();
        searched = true;
        test_deepening(bitboard, material_at_start, key_at_start);
        // An iteration cut short can leave moves of abandoned subtrees in its line: the line
        // is shown only as far as its moves are legal one after another. Its score, depth
        // and counts are shown as they are.
        const u8 shown = s.stop_search ? u8(legal_prefix(bitboard, PV_search.move, PV_search.length)) : PV_search.length;
        io.report_iteration(PV_search, shown, bitboard->colour_move, s.nodes + s.nodes_root, depth, score, elapsed);
        if (score > MATE_THRESHOLD || score < -MATE_THRESHOLD) break;
        if (plan.budget && elapsed > *plan.budget && depth >= BUDGET_MIN_DEPTH) break;
        if (deadline_passed(s.clock_now)) break;
    }
    io.report_bestmove(bitboard, PV_search, searched);
    test_after_search(bitboard, key_at_start);
    out_flush();
}
