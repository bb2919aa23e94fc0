// SPDX-License-Identifier: GPL-3.0-or-later
// Move ordering and the principal variation bookkeeping.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "search/move_picker.h"
#include "search/ordering.h"
#include "search/pv.h"
#include "search/search_context.h"

namespace {

// A list whose moves are 1, 2, 3, ... so that the order can be read back directly.
MoveList list_with_scores(const std::vector<int>& scores, u8 capture_count) {
    MoveList list{};
    for (std::size_t i = 0; i < scores.size(); ++i) {
        list.moves[i] = Move(i + 1);
        list.scores[i] = scores[i];
    }
    list.move_count = u8(scores.size());
    list.capture_count = capture_count;
    return list;
}

std::vector<Move> moves_of(const MoveList& list) { return {list.moves, list.moves + list.move_count}; }

// The exchange procedure written plainly, to hold the engine's sort against.
void plain_exchange_sort(MoveList& list, int begin, int end) {
    for (int i = begin; i < end; ++i)
        for (int j = i + 1; j < end; ++j)
            if (list.scores[i] < list.scores[j]) {
                std::swap(list.scores[i], list.scores[j]);
                std::swap(list.moves[i], list.moves[j]);
            }
}

}  // namespace

TEST(Ordering, EqualScoresComeOutInTheExchangeProceduresOrder) {
    MoveList list = list_with_scores({5, 1, 5, 9}, 4);
    sort_captures(list);
    EXPECT_EQ(moves_of(list), (std::vector<Move>{4, 3, 1, 2}));
    EXPECT_EQ(list.scores[0], 9);
    EXPECT_EQ(list.scores[3], 1);

    MoveList quiets = list_with_scores({7, 5, 1, 5, 9}, 1);
    sort_quiets(quiets);
    EXPECT_EQ(moves_of(quiets), (std::vector<Move>{1, 5, 4, 2, 3}));  // index 0 is a capture: untouched
}

TEST(Ordering, SortsMatchThePlainExchangeProcedureOnRandomLists) {
    std::mt19937 random(12345);
    for (int round = 0; round < 3000; ++round) {
        const int n = int(random() % 60);
        std::vector<int> scores(std::size_t(n), 0);
        for (int& s : scores) s = random() % 4 == 0 ? int(random() % 5) : 0;  // mostly equal, like history
        const u8 captures = u8(n ? random() % (n + 1) : 0);
        MoveList engine = list_with_scores(scores, captures), plain = engine;
        sort_captures(engine);
        sort_quiets(engine);
        plain_exchange_sort(plain, 0, captures);
        plain_exchange_sort(plain, captures, n);
        ASSERT_EQ(moves_of(engine), moves_of(plain)) << "round " << round;
        ASSERT_EQ(std::memcmp(engine.scores, plain.scores, sizeof(int) * std::size_t(n)), 0);
    }
}

TEST(Ordering, ACutOffByTheSecondKillerSwapsThemAndByTheFirstChangesNothing) {
    PlyState ply{};
    update_killers(ply, 1);
    update_killers(ply, 2);
    EXPECT_EQ(ply.killer_1, 2);
    EXPECT_EQ(ply.killer_2, 1);
    update_killers(ply, 1);  // the second killer cuts off again
    EXPECT_EQ(ply.killer_1, 1);
    EXPECT_EQ(ply.killer_2, 2);
    update_killers(ply, 1);  // the first killer: nothing moves
    EXPECT_EQ(ply.killer_1, 1);
    EXPECT_EQ(ply.killer_2, 2);
}

TEST(Ordering, HistoryGrowsByDepthSquaredAndHalvesTheColoursTableAt100000) {
    OrderingTables ordering;
    auto& history = ordering.history;
    const Move knight = pack_move(PIECE_KNIGHT, 21, 6, MOVE_QUIET, 0);
    update_history<WHITE>(ordering, knight, 12, 2);  // remaining depth 10
    EXPECT_EQ(history[WHITE][PIECE_KNIGHT][21], 100);

    history[WHITE][PIECE_KNIGHT][21] = 99950;
    history[WHITE][PIECE_PAWN][40] = 7;
    history[BLACK][PIECE_KNIGHT][21] = 99950;
    update_history<WHITE>(ordering, knight, 12, 2);
    EXPECT_EQ(history[WHITE][PIECE_KNIGHT][21], 50025);
    EXPECT_EQ(history[WHITE][PIECE_PAWN][40], 3);
    EXPECT_EQ(history[BLACK][PIECE_KNIGHT][21], 99950);  // the other colour is untouched
}

TEST(PrincipalVariation, LeafSaveAndRestore) {
    const auto ctx = std::make_unique<SearchContext>();
    const PV_line& line = ctx->result.line;
    ctx->state.path[0].move = 11;
    ctx->state.path[1].move = 22;
    ctx->state.path[2].move = 33;
    pv_record_leaf(*ctx, 3, -45);
    EXPECT_EQ(line.length, 3);
    EXPECT_EQ(line.score_move, -45);
    EXPECT_EQ(line.move[2], 33);

    PV_line saved;
    EXPECT_EQ(saved.length, 0);  // a line not yet written reads as empty
    EXPECT_EQ(saved.score_move, 0);
    pv_save(*ctx, saved);
    pv_record_leaf(*ctx, 0, 17);
    EXPECT_EQ(line.length, 0);
    EXPECT_EQ(line.score_move, 17);
    pv_restore(*ctx, saved);
    EXPECT_EQ(line.length, 3);
    EXPECT_EQ(line.score_move, -45);
    EXPECT_EQ(line.move[1], 22);
}

namespace {

void bring_forward(MoveList& list, int slot, Move killer) {
    for (int i = slot; i < list.move_count; ++i)
        if (list.moves[i] == killer) {
            move_to_slot(list, i, slot);
            return;
        }
}

// The killers found in the quiet part (from index `start`) go to its head: k1 first, then
// k2 to the second slot, whether or not k1 was found.
void killers_to_front(MoveList& list, int start, Move k1, Move k2) {
    if (k1 != 0) bring_forward(list, start, k1);
    if (k2 != 0) bring_forward(list, start + 1, k2);
}

// The order a node visits its moves in, the eager way: both parts sorted completely, the
// killers brought to the head of the quiet part, the table's move to the front.
std::vector<Move> eager_order(MoveList list, Move table_move, Move k1, Move k2) {
    sort_captures(list);
    sort_quiets(list);
    killers_to_front(list, list.capture_count, k1, k2);
    for (int i = 0; i < list.move_count; ++i)
        if (list.moves[i] == table_move) {
            move_to_slot(list, i, 0);
            break;
        }
    return moves_of(list);
}

std::vector<Move> picked_order(MoveList list, Move table_move, Move k1, Move k2) {
    MovePicker picker(list, table_move, k1, k2);
    std::vector<Move> order;
    for (Move m = picker.next(); m != 0; m = picker.next()) order.push_back(m);
    EXPECT_EQ(picker.next(), 0);  // and it stays done
    return order;
}

}  // namespace

TEST(MovePicker, KillersLeadTheQuietMovesAndAKillerAmongTheCapturesStaysThere) {
    // Quiet part [q0, q1, K2, K1] after one capture c.
    const MoveList list = list_with_scores({50, 0, 0, 0, 0}, 1);  // c=1, q0=2, q1=3, K2=4, K1=5
    EXPECT_EQ(picked_order(list, 0, 5, 4), (std::vector<Move>{1, 5, 4, 2, 3}));

    // Without K1 in the list, K2 comes second among the quiet moves.
    const MoveList without_k1 = list_with_scores({0, 0, 0}, 0);  // q0=1, q1=2, K2=3
    EXPECT_EQ(picked_order(without_k1, 0, 99, 3), (std::vector<Move>{1, 3, 2}));

    // A killer found only among the captures keeps its place there.
    const MoveList in_captures = list_with_scores({0, 0, 0}, 1);
    EXPECT_EQ(picked_order(in_captures, 0, 1, 0), (std::vector<Move>{1, 2, 3}));
}

TEST(MovePicker, HandsOutTheMovesInTheOrderOfTheCompleteSortsOnRandomLists) {
    std::mt19937 random(2024);
    int with_table_move = 0, with_killer_1 = 0, with_killer_2_only = 0;
    for (int round = 0; round < 20000; ++round) {
        const int n = int(random() % 70);
        const int captures = n ? int(random() % (n + 1)) : 0;
        // Few distinct scores, so that ties abound, as with history counters.
        const int spread = 1 + int(random() % 6);
        std::vector<int> scores(static_cast<std::size_t>(n), 0);
        for (int& s : scores) s = random() % 3 == 0 ? int(random() % spread) : 0;
        const MoveList list = list_with_scores(scores, u8(captures));
        // A move of the list's capture part, of its quiet part, or one it lacks.
        auto pick = [&]() -> Move {
            switch (random() % 4) {
            case 0: return 0;
            case 1: return captures ? Move(1 + random() % captures) : 0;
            case 2: return n > captures ? Move(captures + 1 + random() % (n - captures)) : 0;
            default: return Move(1000 + random() % 3);
            }
        };
        const Move table_move = pick();
        Move k1 = pick(), k2 = pick();
        if (k1 == k2) k2 = 0;  // the two killers of a ply are never the same move
        with_table_move += table_move != 0 && table_move <= n;
        with_killer_1 += k1 > captures && k1 <= n;
        with_killer_2_only += !(k1 > captures && k1 <= n) && k2 > captures && k2 <= n;
        ASSERT_EQ(picked_order(list, table_move, k1, k2), eager_order(list, table_move, k1, k2))
            << "round " << round << " table move " << table_move << " killers " << k1 << " " << k2;
    }
    // Every case of the order was met many times.
    EXPECT_GT(with_table_move, 3000);
    EXPECT_GT(with_killer_1, 3000);
    EXPECT_GT(with_killer_2_only, 2000);
}
