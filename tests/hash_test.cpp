// SPDX-License-Identifier: GPL-3.0-or-later
#include "hash/hash.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "board/board.h"
#include "ground/output.h"

namespace {

constexpr u64 key_of(u32 high, u32 low) { return u64(high) << 32 | low; }

// Two positions that share a slot, and one in another slot.
constexpr u64 KEY_A = key_of(0xA1B2C3D4, 0x00012345);
constexpr u64 KEY_B = key_of(0x5E6F7081, 0x00012345);
constexpr u64 KEY_C = key_of(0xA1B2C3D4, 0x00012346);

constexpr Move move_n(int n) { return pack_move(PIECE_KNIGHT, 16 + n, n, MOVE_QUIET, 0); }

MoveList list_of(int count) {
    MoveList list{};
    for (int i = 0; i < count; ++i) {
        list.moves[i] = move_n(i);
        list.scores[i] = 1000 - i;
    }
    list.move_count = u8(count);
    return list;
}

class HashTable : public testing::Test {
protected:
    void SetUp() override {
        table.create_hash_table();
        table.clear_hash_table();
    }
    void TearDown() override { table.free_hash_table(); }

    const HashEntry& entry(u64 key) const { return table.entry_of(key); }

    Hash table;
};

// Sizing and lifetime.

TEST(HashSizing, CreateMakesTheOneMegabyteTableOf32768Entries) {
    Hash table;
    table.create_hash_table();
    ASSERT_TRUE(table.exists());
    EXPECT_EQ(table.entry_count(), 32768u);
    table.free_hash_table();
}

TEST(HashSizing, ResizeGivesTheLargestPowerOfTwoEntryCountNotAboveTheWanted) {
    // clang-format off
    struct Case { u16 megabytes; u64 entries; };
    const Case cases[] = {
        {1, 32768},       {2, 65536},       {3, 131072},  // 3 MB wants exactly 131072
        {4, 131072},      {16, 524288},     {1000, 33554432},
        {1024, 33554432}, {1025, 33554432}, {65535, 33554432},  // clamped to 1024
        {0, 32768},                                             // clamped to 1
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.megabytes);
        Hash table;
        table.create_hash_table();
        table.resize_hash_table(c.megabytes);
        ASSERT_TRUE(table.exists());
        EXPECT_EQ(table.entry_count(), c.entries);
        table.free_hash_table();
    }
}

TEST(HashSizing, ResizeKeepsTheAgeAndCreateReturnsToTheDefaultSize) {
    Hash table;
    table.create_hash_table();
    table.set_age(7);
    table.resize_hash_table(16);
    EXPECT_EQ(table.entry_count(), 524288u);
    EXPECT_EQ(table.age(), 7);
    table.create_hash_table();
    EXPECT_EQ(table.entry_count(), 32768u);
    table.free_hash_table();
    EXPECT_FALSE(table.exists());
    table.free_hash_table();  // nothing left to release
    EXPECT_FALSE(table.exists());
}

// Score probes.

TEST_F(HashTable, ScoreProbesDecideOnlyAtTheirSideOfTheWindow) {
    constexpr int alpha = 100;
    constexpr int beta = 200;
    // clang-format off
    struct Case { bool white; u8 type; int score; bool hit; };
    const Case cases[] = {
        // White maximises: a cut needs score >= beta, a bound needs score < alpha.
        {true, 2, 200, true},  {true, 2, 199, false}, {true, 2, 50, false},
        {true, 1, 99, true},   {true, 1, 100, false}, {true, 1, 150, false}, {true, 1, 250, false},
        {true, 3, 99, true},   {true, 3, 100, false}, {true, 3, 150, false}, {true, 3, 250, false},
        // Black minimises: a cut needs score <= alpha, a bound needs score > beta.
        {false, 2, 100, true},  {false, 2, 101, false}, {false, 2, 250, false},
        {false, 1, 201, true},  {false, 1, 200, false}, {false, 1, 150, false}, {false, 1, 50, false},
        {false, 3, 201, true},  {false, 3, 200, false}, {false, 3, 150, false}, {false, 3, 50, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.white ? "white" : "black") << " type " << int(c.type) << " score "
                                        << c.score);
        table.save_hash_score(table.slot_of(KEY_A), Hash::key_high(KEY_A), c.score, c.type, 4);
        const int found = c.white ? table.look_hash_score<WHITE>(KEY_A, 3, 7, alpha, beta)
                                  : table.look_hash_score<BLACK>(KEY_A, 3, 7, alpha, beta);
        EXPECT_EQ(found, c.hit ? c.score : NO_HASH_SCORE);
    }
}

TEST_F(HashTable, ScoreProbeNeedsStoredDepthAtLeastTheSignedRemainingDepth) {
    // clang-format off
    struct Case { u8 stored_depth; u8 ply; u8 horizon; bool hit; };
    const Case cases[] = {
        {5, 2, 7, true},   // remaining 5
        {5, 2, 8, false},  // remaining 6
        {0, 3, 3, true},   // remaining 0
        {0, 5, 3, true},   // remaining -2: taken as unsigned it would demand 254
        {255, 0, 255, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.stored_depth) << " " << int(c.ply) << " " << int(c.horizon));
        table.save_hash_score(table.slot_of(KEY_A), Hash::key_high(KEY_A), 300, 2, c.stored_depth);
        EXPECT_EQ(table.look_hash_score<WHITE>(KEY_A, c.ply, c.horizon, 0, 300), c.hit ? 300 : NO_HASH_SCORE);
        EXPECT_EQ(table.look_hash_score<BLACK>(KEY_A, c.ply, c.horizon, 300, 301), c.hit ? 300 : NO_HASH_SCORE);
    }
}

TEST_F(HashTable, ScoreProbeOfAnotherPositionMisses) {
    table.save_hash_score(table.slot_of(KEY_A), Hash::key_high(KEY_A), 500, 2, 9);
    ASSERT_EQ(table.look_hash_score<WHITE>(KEY_A, 0, 1, 0, 100), 500);
    EXPECT_EQ(table.look_hash_score<WHITE>(KEY_B, 0, 1, 0, 100), NO_HASH_SCORE);  // same slot
    EXPECT_EQ(table.look_hash_score<WHITE>(KEY_C, 0, 1, 0, 100), NO_HASH_SCORE);  // same high word
    EXPECT_EQ(table.look_hash_score<BLACK>(KEY_B, 0, 1, 600, 601), NO_HASH_SCORE);
}

TEST_F(HashTable, KeyWithHighWordZeroReadsAnEmptySlotAsItsOwn) {
    const u64 key = key_of(0, 0x777);
    // The empty slot's zero score, depth 0 and type 0 read as a bound below alpha = 1.
    EXPECT_EQ(table.look_hash_score<WHITE>(key, 0, 0, 1, 2), 0);
    // A score stored under it counts as an empty half: any other position may replace it.
    table.save_hash_score(table.slot_of(key), 0, 40, 2, 9);
    table.save_best_hash_score(table.slot_of(key), 1, 0x1234, -40, 3);
    EXPECT_EQ(entry(key).score_key, 0x1234u);
    EXPECT_EQ(entry(key).score, -40);
}

// Move probe.

TEST_F(HashTable, FoundMoveGoesToTheFrontWithItsScoreAndTheOthersShiftBack) {
    for (int found : {0, 2, 4}) {
        SCOPED_TRACE(found);
        MoveList stored = list_of(5);
        table.save_hash_move(table.slot_of(KEY_A), Hash::key_high(KEY_A), stored.moves[found], 3);

        MoveList list = list_of(5);
        table.look_hash_move(list, KEY_A);

        std::vector<int> order = {found};
        for (int i = 0; i < 5; ++i)
            if (i != found) order.push_back(i);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(list.moves[i], move_n(order[i])) << "index " << i;
            EXPECT_EQ(list.scores[i], 1000 - order[i]) << "index " << i;
        }
        EXPECT_EQ(list.move_count, 5);
    }
}

TEST_F(HashTable, MoveProbeIgnoresDepthAndAge) {
    table.set_age(1);
    MoveList stored = list_of(3);
    table.save_hash_move(table.slot_of(KEY_A), Hash::key_high(KEY_A), stored.moves[2], 0);
    table.set_age(9);
    MoveList list = list_of(3);
    table.look_hash_move(list, KEY_A);
    EXPECT_EQ(list.moves[0], move_n(2));
}

TEST_F(HashTable, MoveProbeLeavesTheListAloneWithoutAUsableMove) {
    MoveList longer = list_of(6);
    // clang-format off
    struct Case { const char* name; u64 stored_key; int stored_index; u64 probe_key; };
    const Case cases[] = {
        {"move not in the list", KEY_A, 5, KEY_A},        // list below holds moves 0..4 only
        {"other position in the slot", KEY_B, 3, KEY_A},
        {"cleared slot", KEY_C, 3, KEY_A},  // slot of A still holds the last case's move
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table.clear_hash_table();
        table.save_hash_move(table.slot_of(c.stored_key), Hash::key_high(c.stored_key), longer.moves[c.stored_index],
                             3);
        MoveList list = list_of(5);
        const MoveList before = list;
        table.look_hash_move(list, c.probe_key);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(list.moves[i], before.moves[i]) << "index " << i;
            EXPECT_EQ(list.scores[i], before.scores[i]) << "index " << i;
        }
    }
}

TEST_F(HashTable, MoveProbeScansOnlyBelowTheMoveCount) {
    MoveList stored = list_of(5);
    table.save_hash_move(table.slot_of(KEY_A), Hash::key_high(KEY_A), stored.moves[4], 3);
    MoveList list = list_of(5);
    list.move_count = 4;  // move 4 still sits in the array, past the end of the list
    table.look_hash_move(list, KEY_A);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(list.moves[i], move_n(i)) << "index " << i;
}

// Stores and replacement.

TEST_F(HashTable, SaveHashStoresBothHalvesAtRemainingDepth) {
    table.set_age(12);
    const MoveList list = list_of(4);
    table.save_hash(9, list.moves[3], KEY_A, -250, 1, 4);
    const HashEntry& e = entry(KEY_A);
    EXPECT_EQ(e.move_key, Hash::key_high(KEY_A));
    EXPECT_EQ(e.move, move_n(3));
    EXPECT_EQ(e.move_depth, 5);
    EXPECT_EQ(e.move_age, 12);
    EXPECT_EQ(e.score_key, Hash::key_high(KEY_A));
    EXPECT_EQ(e.score, -250);
    EXPECT_EQ(e.score_type, 1);
    EXPECT_EQ(e.score_depth, 5);
    EXPECT_EQ(e.score_age, 12);
    EXPECT_EQ(table.slot_of(KEY_A), 0x12345u & 32767);
}

TEST_F(HashTable, MoveReplacementFollowsEmptinessAgeAndDepth) {
    // clang-format off
    struct Case { const char* name; u8 old_age; u8 old_depth; u8 new_age; u8 new_depth; u64 new_key; bool replaced; };
    const Case cases[] = {
        {"same search, shallower, other position", 4, 6, 4, 5, KEY_B, false},
        {"same search, shallower, same position", 4, 6, 4, 5, KEY_A, false},
        {"same search, equal depth", 4, 6, 4, 6, KEY_B, true},
        {"same search, deeper", 4, 6, 4, 7, KEY_B, true},
        {"next search, shallower", 4, 6, 5, 1, KEY_B, true},
        {"after the wrap, shallower", 251, 6, 1, 1, KEY_B, true},
    };
    // clang-format on
    const MoveList list = list_of(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table.clear_hash_table();
        table.set_age(c.old_age);
        table.save_best_hash_move(table.slot_of(KEY_A), c.old_depth, list.moves[0], Hash::key_high(KEY_A));
        table.set_age(c.new_age);
        table.save_best_hash_move(table.slot_of(c.new_key), c.new_depth, list.moves[1], Hash::key_high(c.new_key));
        const HashEntry& e = entry(KEY_A);
        EXPECT_EQ(e.move, c.replaced ? move_n(1) : move_n(0));
        EXPECT_EQ(e.move_key, Hash::key_high(c.replaced ? c.new_key : KEY_A));
        EXPECT_EQ(e.move_depth, c.replaced ? c.new_depth : c.old_depth);
        EXPECT_EQ(e.move_age, c.replaced ? c.new_age : c.old_age);
    }
}

TEST_F(HashTable, ScoreReplacementFollowsEmptinessAgeDistanceAndDepth) {
    // clang-format off
    struct Case { const char* name; u8 old_age; u8 new_age; u8 new_depth; bool replaced; };
    const Case cases[] = {
        // The stored score has depth 6.
        {"same search, shallower", 4, 4, 5, false},
        {"same search, equal depth", 4, 4, 6, true},
        {"one search earlier, shallower", 3, 4, 5, false},
        {"one search earlier, equal depth", 3, 4, 6, true},
        {"two searches earlier, shallower", 2, 4, 0, true},
        {"stamped 251, after the wrap", 251, 1, 5, false},
        {"stamped 250, at 251", 250, 251, 5, false},
        {"stamped 249, at 251", 249, 251, 5, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table.clear_hash_table();
        table.set_age(c.old_age);
        table.save_best_hash_score(table.slot_of(KEY_A), 6, Hash::key_high(KEY_A), 111, 2);
        table.set_age(c.new_age);
        table.save_best_hash_score(table.slot_of(KEY_B), c.new_depth, Hash::key_high(KEY_B), -222, 3);
        const HashEntry& e = entry(KEY_A);
        EXPECT_EQ(e.score_key, Hash::key_high(c.replaced ? KEY_B : KEY_A));
        EXPECT_EQ(e.score, c.replaced ? -222 : 111);
        EXPECT_EQ(e.score_type, c.replaced ? 3 : 2);
        EXPECT_EQ(e.score_depth, c.replaced ? c.new_depth : 6);
        EXPECT_EQ(e.score_age, c.replaced ? c.new_age : c.old_age);
    }
}

TEST_F(HashTable, ClearedHalvesTakeAnyStoreDespiteTheirOldDepth) {
    const MoveList list = list_of(2);
    table.set_age(3);
    table.save_hash(20, list.moves[0], KEY_A, 10, 2, 0);
    table.clear_hash_table();  // depths 20 stay in memory
    table.save_hash(1, list.moves[1], KEY_B, 20, 3, 0);
    EXPECT_EQ(entry(KEY_A).move, move_n(1));
    EXPECT_EQ(entry(KEY_A).score, 20);
    EXPECT_EQ(entry(KEY_A).move_key, Hash::key_high(KEY_B));
    EXPECT_EQ(entry(KEY_A).score_key, Hash::key_high(KEY_B));
}

TEST_F(HashTable, DeeperEntriesHoldTheirSlotUntilTheirSearchIsOld) {
    const MoveList list = list_of(2);
    table.advance_age();
    table.save_hash(8, list.moves[0], KEY_A, 70, 2, 0);  // depth 8
    table.save_hash(5, list.moves[1], KEY_B, 80, 2, 1);  // depth 4, other position, same slot
    EXPECT_EQ(entry(KEY_A).move, move_n(0));
    EXPECT_EQ(entry(KEY_A).score, 70);

    table.advance_age();  // next "go": the move gives way, the score is still current
    table.save_hash(5, list.moves[1], KEY_B, 80, 2, 1);
    EXPECT_EQ(entry(KEY_A).move, move_n(1));
    EXPECT_EQ(entry(KEY_A).move_key, Hash::key_high(KEY_B));
    EXPECT_EQ(entry(KEY_A).score, 70);
    EXPECT_EQ(entry(KEY_A).score_key, Hash::key_high(KEY_A));

    table.advance_age();  // two searches on: the score gives way too
    table.save_hash(5, list.moves[1], KEY_B, 80, 2, 1);
    EXPECT_EQ(entry(KEY_A).score, 80);
    EXPECT_EQ(entry(KEY_A).score_key, Hash::key_high(KEY_B));
}

// Clearing.

// A cleared slot is empty through and through: no old depth, score or move survives to be
// read by a position whose key has high word 0, which matches an empty slot's key.
TEST_F(HashTable, ClearingEmptiesEveryFieldOfEverySlot) {
    const MoveList list = list_of(3);
    table.set_age(5);
    table.save_hash(6, list.moves[2], KEY_A, 400, 2, 0);
    table.save_hash(6, list.moves[1], KEY_C, -400, 3, 0);
    ASSERT_EQ(table.look_hash_score<WHITE>(KEY_A, 0, 6, 0, 400), 400);

    table.clear_hash_table();

    EXPECT_EQ(table.look_hash_score<WHITE>(KEY_A, 0, 6, 0, 400), NO_HASH_SCORE);
    EXPECT_EQ(table.look_hash_score<BLACK>(KEY_C, 0, 6, -500, -450), NO_HASH_SCORE);
    MoveList probe = list_of(3);
    table.look_hash_move(probe, KEY_A);
    EXPECT_EQ(probe.moves[0], move_n(0));
    const unsigned char zeros[sizeof(HashEntry)] = {};
    for (u64 slot = 0; slot < table.entry_count(); ++slot)
        ASSERT_EQ(std::memcmp(&table.entry_of(slot), zeros, sizeof zeros), 0) << slot;
    EXPECT_EQ(table.age(), 5);  // the age is the caller's to reset
}

TEST(HashClear, ClearingWithoutATableDoesNothing) {
    Hash table;
    table.clear_hash_table();
    EXPECT_FALSE(table.exists());
}

// Ages.

TEST(HashAge, AdvanceRunsFromOneTo251AndWrapsToOne) {
    // clang-format off
    struct Case { u8 before; u8 after; };
    const Case cases[] = {{0, 1}, {1, 2}, {250, 251}, {251, 1}, {255, 1}};
    // clang-format on
    for (const Case& c : cases) {
        Hash table;
        table.set_age(c.before);
        table.advance_age();
        EXPECT_EQ(table.age(), c.after) << "from " << int(c.before);
    }
}

TEST_F(HashTable, ScoreStampedAtTheLastAgeGivesWayOnlyToDepthAfterTheWrap) {
    const MoveList list = list_of(2);
    table.set_age(251);
    table.save_hash(6, list.moves[0], KEY_A, 90, 2, 0);
    for (int go = 0; go < 251; ++go) {  // every age of the next round, 1 to 251
        table.advance_age();
        table.save_best_hash_score(table.slot_of(KEY_B), 5, Hash::key_high(KEY_B), -90, 2);
        ASSERT_EQ(entry(KEY_A).score, 90) << "age " << int(table.age());
    }
    EXPECT_EQ(table.age(), 251);
    table.save_best_hash_score(table.slot_of(KEY_B), 6, Hash::key_high(KEY_B), -90, 2);
    EXPECT_EQ(entry(KEY_A).score, -90);
}

// Fatal paths.

// Runs op in a child process whose standard output is its standard error, so the death
// test sees exactly the bytes the engine wrote. Text already pending in either output
// buffer goes to the real standard output first.
void expect_fatal(const std::function<void()>& op, const std::string& bytes) {
    EXPECT_EXIT(
        {
            std::fflush(stdout);
            output_capture(nullptr);
            dup2(STDERR_FILENO, STDOUT_FILENO);
            op();
        },
        testing::ExitedWithCode(1), testing::Eq(bytes));
}

TEST(HashDeathTest, EveryProbeAndStoreWithoutATableEndsWithItsMessage) {
    struct Case {
        std::function<void(Hash&, MoveList&)> op;
        std::string message;
    };
    const std::vector<Case> cases = {
        {[](Hash& h, MoveList&) { h.look_hash_score<WHITE>(KEY_A, 0, 3, -10, 10); },
         "Hash::look_hash_score_white  p_hash_moves == NULL \n"},
        {[](Hash& h, MoveList&) { h.look_hash_score<BLACK>(KEY_A, 0, 3, -10, 10); },
         "Hash::look_hash_score_black  p_hash_moves == NULL \n"},
        {[](Hash& h, MoveList& l) { h.look_hash_move(l, KEY_A); }, "Hash::look_hash_move  p_hash_moves == NULL \n"},
        {[](Hash& h, MoveList& l) { h.save_hash(3, l.moves[0], KEY_A, 5, 1, 0); },
         "Hash::save_best_hash_move  p_hash_moves == NULL \n"},
        {[](Hash& h, MoveList& l) { h.save_best_hash_move(0, 3, l.moves[0], 1); },
         "Hash::save_best_hash_move  p_hash_moves == NULL \n"},
        {[](Hash& h, MoveList& l) { h.save_hash_move(0, 1, l.moves[0], 3); },
         "Hash::save_hash_move  p_hash_moves == NULL \n"},
        {[](Hash& h, MoveList&) { h.save_best_hash_score(0, 3, 1, 5, 1); },
         "Hash::save_best_hash_score  p_hash_moves == NULL \n"},
        {[](Hash& h, MoveList&) { h.save_hash_score(0, 1, 5, 1, 3); },
         "Hash::save_hash_score  p_hash_moves == NULL \n"},
        // Windows-1251 "nothing to free ": a "setoption" before any "uci".
        {[](Hash& h, MoveList&) { h.resize_hash_table(16); },
         "\xEE\xF1\xE2\xEE\xE1\xEE\xE6\xE4\xE0\xF2\xFC\x20\xED\xE5\xF7\xE5\xE3\xEE\x20\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        expect_fatal(
            [&] {
                Hash table;
                MoveList list = list_of(2);
                c.op(table, list);
            },
            c.message);
    }
}

TEST(HashDeathTest, FailedAllocationEndsWithTheNoMemoryMessage) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's allocator does not honour an address-space limit";
#endif
    expect_fatal(
        [] {
            Hash table;
            table.create_hash_table();
            // Leave room for everything but the 768 MB the largest table asks for.
            long pages = 0;
            if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
                if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
                std::fclose(statm);
            }
            const rlim_t limit = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(256) << 20);
            const rlimit cap = {limit, limit};
            setrlimit(RLIMIT_AS, &cap);
            table.resize_hash_table(1024);
        },
        // Windows-1251 "no memory ".
        "\xEF\xE0\xEC\xFF\xF2\xE8\x20\xED\xE5\xF2\x20\n");
}

}  // namespace
