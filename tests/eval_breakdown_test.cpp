// SPDX-License-Identifier: GPL-3.0-or-later
// The breakdown's parts add up, in the evaluation's unit, to the accumulator of the search's
// own evaluation, and its figures are the search's: on the perft suites' positions and on
// random games from the start and from each of them, deep enough to reach both forms.
#include "eval/eval_breakdown.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "board_fixture.h"
#include "eval/pawn_eval.h"
#include "move/legal_moves.h"
#include "perft_suites.h"
#include "random_move.h"
#include "search/score.h"

namespace {

struct Forms {
    long middle_game = 0;
    long endgame = 0;
};

// The breakdown of the fixture's board against the search's evaluation of it.
void expect_exact_sum(const std::string& where, Forms& forms) {
    const EvalBreakdown b = explain_evaluation(&board);
    int form_sum = 0, all_sum = 0;
    for (const TermName& name : terms_of_form(b.middle_game))
        form_sum += b.terms.units[WHITE][name.term] - b.terms.units[BLACK][name.term];
    for (int term = 0; term < EVAL_TERM_COUNT; ++term)
        all_sum += b.terms.units[WHITE][term] - b.terms.units[BLACK][term];
    ASSERT_EQ(form_sum, b.units) << where;
    ASSERT_EQ(all_sum, form_sum) << where << ": a part outside the form was counted";

    const int truncated = b.units >= 0 ? b.units / 32 : -(-b.units / 32);
    ASSERT_EQ(evaluate(&board), truncated) << where << ": " << b.units << " units";
    ASSERT_EQ(b.centipawns, truncated) << where;
    ASSERT_EQ(b.static_score, static_score(&board)) << where;
    ASSERT_EQ(b.middle_game, board.value_white_material > 1675 && board.value_black_material > 1675) << where;
    ASSERT_EQ(b.material[WHITE] - b.material[BLACK], material_balance(&board)) << where;
    ASSERT_EQ(b.score_for_side_to_move(), board.colour_move == WHITE ? b.static_score : -b.static_score) << where;
    ++(b.middle_game ? forms.middle_game : forms.endgame);
}

// Random legal moves from the fixture's board, each position checked, until the game ends.
void walk_random_game(std::mt19937& random, int plies, const std::string& start, Forms& forms) {
    for (int ply = 0; ply < plies; ++ply) {
        expect_exact_sum(start + " after " + std::to_string(ply) + " random plies", forms);
        if (testing::Test::HasFatalFailure()) return;
        Move legal[256];
        const int count = legal_moves(&board, legal);
        if (count == 0) return;
        play_random_move(random, legal, count);
    }
}

}  // namespace

TEST(EvalBreakdown, PartsAddUpToTheSearchsEvaluationOnThePerftSuitesAndRandomGames) {
    init_tables_once();
    clear_pawn_cache();  // the search's evaluation fills its cache as it goes, as in a search
    Forms suites, games;
    const std::vector<std::string> fens = perft_suite_fens();
    ASSERT_GT(fens.size(), 250u);
    for (const std::string& fen : fens) {
        set_position(fen);
        ASSERT_NO_FATAL_FAILURE(expect_exact_sum(fen, suites));
    }

    std::mt19937 random(28);
    const std::string start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    for (int game = 0; game < 300; ++game) {
        set_position(start);
        ASSERT_NO_FATAL_FAILURE(walk_random_game(random, 300, start, games));
    }
    for (const std::string& fen : fens)
        for (int game = 0; game < 2; ++game) {
            set_position(fen);
            ASSERT_NO_FATAL_FAILURE(walk_random_game(random, 150, fen, games));
        }

    // Both forms, many times over, from both sources.
    EXPECT_GT(suites.middle_game, 20);
    EXPECT_GT(suites.endgame, 20);
    EXPECT_GT(games.middle_game, 10000);
    EXPECT_GT(games.endgame, 10000);
    RecordProperty("middle_game_positions", std::to_string(suites.middle_game + games.middle_game));
    RecordProperty("endgame_positions", std::to_string(suites.endgame + games.endgame));
}
