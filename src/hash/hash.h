// SPDX-License-Identifier: GPL-3.0-or-later
// The transposition table: one directly indexed slot per position, shared by the White and
// the Black searches. A slot has two halves replaced independently: the best move, tried
// first by the next visit, and a score with its bound type, which can decide a node at once.
// Scores are stored and returned unchanged (White's point of view, no mate-distance shift).
#pragma once

#include <string_view>

#include "board/board.h"
#include "movegen/move_list.h"

struct HashEntry {
    u32 move_key;  // high word of the key; 0 marks the move half empty
    Move move;
    u8 move_depth;
    u8 move_age;
    u32 score_key;  // high word of the key; 0 marks the score half empty
    i32 score;
    u8 score_type;
    u8 score_depth;
    u8 score_age;
};
static_assert(sizeof(HashEntry) == 24);

// What a probe returns when the stored score does not decide the node.
constexpr int NO_HASH_SCORE = -1000000000;

// Bound types, relative to the side to move in the stored position. The probes treat
// RAISED and NOT_RAISED alike: such a score decides a node only beyond the side's own
// bound (below alpha for White, above beta for Black).
constexpr u8 SCORE_TYPE_RAISED = 1;      // a move improved the side's bound inside the window
constexpr u8 SCORE_TYPE_CUT = 2;         // the node failed high for its side
constexpr u8 SCORE_TYPE_NOT_RAISED = 3;  // no move improved the side's bound

// Every operation but the lifetime ones ends the process with its message while there is
// no table (before the first "uci").
class Hash {
public:
    Hash() = default;
    Hash(const Hash&) = delete;
    Hash& operator=(const Hash&) = delete;
    ~Hash() { free_hash_table(); }

    // Lifetime. create and resize leave the entries zero-filled; the callers still clear.
    void create_hash_table();               // default 1 MB; releases a table from an earlier "uci" first
    void resize_hash_table(u16 megabytes);  // clamps to 1..1024; fatal when there is no table
    // Empties every slot: every field of every entry reads 0 again. The memory is handed back
    // to the system and zeroed by it as the search touches it, so even a gigabyte clears at
    // once.
    void clear_hash_table();
    void free_hash_table();

    // The search counter stamped on every store: 0 after "uci" and "ucinewgame", then once
    // per "go" 1..LAST_AGE, wrapping to 1.
    static constexpr u8 LAST_AGE = 251;
    u8 age() const { return hash_age; }
    void set_age(u8 age) { hash_age = age; }
    void advance_age() { hash_age = hash_age >= LAST_AGE ? 1 : u8(hash_age + 1); }

    // A score comes back only when it decides the node for the side Us to move at remaining
    // depth horizon - ply; otherwise NO_HASH_SCORE.
    template <u8 Us>
    int look_hash_score(u64 key, u8 ply, u8 horizon, int alpha, int beta);
    // Moves the stored best move, if it is in the list, to index 0 with its score; the
    // entries before it shift back by one. Any other case leaves the list as it was.
    void look_hash_move(MoveList& list, u64 key);
    // The move stored for the position, or 0: what look_hash_move would bring to the front.
    Move hash_move(u64 key);

    // Stores the move and the value under the replacement rules at depth horizon - ply.
    void save_hash(u8 horizon, Move move, u64 key, int value, u8 bound_type, u8 ply);
    // Lower-level stores on a slot and key high word: the "best" forms apply the replacement
    // rule, the plain forms write unconditionally.
    void save_best_hash_move(u32 slot, u8 depth, Move move, u32 key_high_word);
    void save_hash_move(u32 slot, u32 key_high_word, Move move, u8 depth);
    void save_best_hash_score(u32 slot, u8 depth, u32 key_high_word, int value, u8 bound_type);
    void save_hash_score(u32 slot, u32 key_high_word, int value, u8 bound_type, u8 depth);

    u32 slot_of(u64 key) const { return u32(key) & u32(hash_mask); }

    // Starts bringing a position's slot into the cache, ahead of its probe.
    void prefetch(u64 key) const {
        if (p_hash_moves != nullptr) __builtin_prefetch(&p_hash_moves[slot_of(key)]);
    }
    static u32 key_high(u64 key) { return u32(key >> 32); }

    // For inspection: whether a table exists, its size, and the slot a key falls in.
    bool exists() const { return p_hash_moves != nullptr; }
    u64 entry_count() const { return exists() ? hash_mask + 1 : 0; }
    const HashEntry& entry_of(u64 key) const { return p_hash_moves[slot_of(key)]; }

private:
    HashEntry* p_hash_moves = nullptr;  // null until the first "uci"
    u64 hash_mask = 0;                  // entry count - 1; the count is a power of two
    u8 hash_age = 0;

    void allocate(u16 megabytes);
    std::size_t bytes() const { return std::size_t(hash_mask + 1) * sizeof(HashEntry); }
    // Ends the process with "Hash::<operation>  p_hash_moves == NULL " when there is no table.
    void require_table(std::string_view operation) const;
};
