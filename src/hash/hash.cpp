// SPDX-License-Identifier: GPL-3.0-or-later
#include "hash/hash.h"

#include "ground/output.h"
#include "ground/platform.h"
#include "ground/process_exit.h"

namespace {

// An entry counts as 24 bytes when the table is sized.
constexpr u64 ENTRY_BYTES = 24;
constexpr u64 MEGABYTE = 1048576;
constexpr u16 DEFAULT_MEGABYTES = 1;
constexpr u16 MIN_MEGABYTES = 1;
constexpr u16 MAX_MEGABYTES = 1024;

// Windows-1251 bytes: "no memory" and "nothing to free", each ending in a blank.
constexpr std::string_view NO_MEMORY = "\xEF\xE0\xEC\xFF\xF2\xE8\x20\xED\xE5\xF2\x20";
constexpr std::string_view NOTHING_TO_FREE =
    "\xEE\xF1\xE2\xEE\xE1\xEE\xE6\xE4\xE0\xF2\xFC\x20\xED\xE5\xF7\xE5\xE3\xEE\x20";

[[noreturn, gnu::cold, gnu::noinline]] void hash_fatal(std::string_view message) {
    out(message);
    out("\n");
    end_process(1);
}

[[noreturn, gnu::cold, gnu::noinline]] void missing_table(std::string_view operation) {
    out("Hash::");
    out(operation);
    hash_fatal("  p_hash_moves == NULL ");
}

// The slot index is a mask, so the count must be a power of two: the largest one not
// above the wanted number, by doubling from 2 past it and halving once.
u64 entry_count_for(u64 wanted) {
    u64 count = 2;
    while (count <= wanted) count *= 2;
    return count / 2;
}

}  // namespace

void Hash::require_table(std::string_view operation) const {
    if (p_hash_moves == nullptr) [[unlikely]]
        missing_table(operation);
}

void Hash::allocate(u16 megabytes) {
    const u64 count = entry_count_for(u64(megabytes) * MEGABYTE / ENTRY_BYTES);
    p_hash_moves = static_cast<HashEntry*>(platform::allocate_zeroed(count * sizeof(HashEntry)));
    if (p_hash_moves == nullptr) hash_fatal(NO_MEMORY);
    hash_mask = count - 1;
}

void Hash::create_hash_table() {
    free_hash_table();
    allocate(DEFAULT_MEGABYTES);
}

void Hash::resize_hash_table(u16 megabytes) {
    if (p_hash_moves == nullptr) hash_fatal(NOTHING_TO_FREE);
    free_hash_table();
    allocate(megabytes < MIN_MEGABYTES ? MIN_MEGABYTES : megabytes > MAX_MEGABYTES ? MAX_MEGABYTES : megabytes);
}

void Hash::clear_hash_table() {
    if (p_hash_moves != nullptr && !platform::zero_again(p_hash_moves, bytes())) hash_fatal(NO_MEMORY);
}

void Hash::free_hash_table() {
    if (p_hash_moves != nullptr) platform::release(p_hash_moves, bytes());
    p_hash_moves = nullptr;
}

// White maximises: a cut score at or above beta, or a bound below alpha, decides the node.
// Black minimises: the same tests turned round. A RAISED score is only ever used as a bound,
// never as an exact value inside the window.
template <u8 Us>
int Hash::look_hash_score(u64 key, u8 ply, u8 horizon, int alpha, int beta) {
    require_table(Us == WHITE ? "look_hash_score_white" : "look_hash_score_black");
    const HashEntry& entry = p_hash_moves[slot_of(key)];
    if (entry.score_key != key_high(key)) return NO_HASH_SCORE;
    // Signed on purpose: a node at or past its horizon asks for no depth at all.
    if (int(entry.score_depth) < int(horizon) - int(ply)) return NO_HASH_SCORE;
    const bool decides = entry.score_type == SCORE_TYPE_CUT ? (Us == WHITE ? entry.score >= beta : entry.score <= alpha)
                                                            : (Us == WHITE ? entry.score < alpha : entry.score > beta);
    return decides ? entry.score : NO_HASH_SCORE;
}

template int Hash::look_hash_score<WHITE>(u64, u8, u8, int, int);
template int Hash::look_hash_score<BLACK>(u64, u8, u8, int, int);

// The move half carries no depth or age test: any stored move is worth trying first.
void Hash::look_hash_move(MoveList& list, u64 key) {
    require_table("look_hash_move");
    const HashEntry& entry = p_hash_moves[slot_of(key)];
    if (entry.move_key != key_high(key)) return;
    for (int i = 0; i < list.move_count; ++i)
        if (list.moves[i] == entry.move) {
            move_to_slot(list, i, 0);
            return;
        }
}

Move Hash::hash_move(u64 key) {
    require_table("look_hash_move");
    const HashEntry& entry = p_hash_moves[slot_of(key)];
    return entry.move_key == key_high(key) ? entry.move : 0;
}

void Hash::save_hash(u8 horizon, Move move, u64 key, int value, u8 bound_type, u8 ply) {
    const u8 depth = u8(horizon - ply);
    const u32 slot = slot_of(key);
    save_best_hash_move(slot, depth, move, key_high(key));
    save_best_hash_score(slot, depth, key_high(key), value, bound_type);
}

// Within one search a deeper move keeps its slot against any shallower one, whatever its
// position; a move from an earlier search always gives way.
void Hash::save_best_hash_move(u32 slot, u8 depth, Move move, u32 key_high_word) {
    require_table("save_best_hash_move");
    const HashEntry& entry = p_hash_moves[slot];
    if (entry.move_key == 0 || entry.move_age != hash_age || depth >= entry.move_depth)
        save_hash_move(slot, key_high_word, move, depth);
}

void Hash::save_hash_move(u32 slot, u32 key_high_word, Move move, u8 depth) {
    require_table("save_hash_move");
    HashEntry& entry = p_hash_moves[slot];
    entry.move_key = key_high_word;
    entry.move = move;
    entry.move_depth = depth;
    entry.move_age = hash_age;
}

// A score from the search just before this one still counts as current. The ages are
// compared as numbers, so after the wrap to 1 high stamps give way only to depth.
void Hash::save_best_hash_score(u32 slot, u8 depth, u32 key_high_word, int value, u8 bound_type) {
    require_table("save_best_hash_score");
    const HashEntry& entry = p_hash_moves[slot];
    if (entry.score_key == 0 || int(hash_age) > int(entry.score_age) + 1 || depth >= entry.score_depth)
        save_hash_score(slot, key_high_word, value, bound_type, depth);
}

void Hash::save_hash_score(u32 slot, u32 key_high_word, int value, u8 bound_type, u8 depth) {
    require_table("save_hash_score");
    HashEntry& entry = p_hash_moves[slot];
    entry.score_key = key_high_word;
    entry.score = value;
    entry.score_type = bound_type;
    entry.score_depth = depth;
    entry.score_age = hash_age;
}
