#include "hash/hash.h"

#include <cstdlib>
#include <string_view>

#include "ground/output.h"
#include "ground/process_exit.h"

Hash transposition_table;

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

// The slot index is a mask, so the count must be a power of two: the largest one not
// above the wanted number, by doubling from 2 past it and halving once.
u64 entry_count_for(u64 wanted) {
    u64 count = 2;
    while (count <= wanted) count *= 2;
    return count / 2;
}

}  // namespace

void Hash::create_hash_table() {
    free_hash_table();
    const u64 count = entry_count_for(DEFAULT_MEGABYTES * MEGABYTE / ENTRY_BYTES);
    p_hash_moves = static_cast<HashEntry*>(std::calloc(count, sizeof(HashEntry)));
    if (p_hash_moves == nullptr) hash_fatal(NO_MEMORY);
    hash_mask = count - 1;
}

void Hash::resize_hash_table(u16 megabytes) {
    if (p_hash_moves == nullptr) hash_fatal(NOTHING_TO_FREE);
    free_hash_table();
    if (megabytes < MIN_MEGABYTES) megabytes = MIN_MEGABYTES;
    if (megabytes > MAX_MEGABYTES) megabytes = MAX_MEGABYTES;
    const u64 count = entry_count_for(u64(megabytes) * MEGABYTE / ENTRY_BYTES);
    p_hash_moves = static_cast<HashEntry*>(std::calloc(count, sizeof(HashEntry)));
    if (p_hash_moves == nullptr) hash_fatal(NO_MEMORY);
    hash_mask = count - 1;
}

void Hash::clear_hash_table() {
    if (p_hash_moves == nullptr) return;
    for (u64 i = 0; i <= hash_mask; ++i) {
        p_hash_moves[i].move_key = 0;
        p_hash_moves[i].score_key = 0;
    }
}

void Hash::free_hash_table() {
    std::free(p_hash_moves);
    p_hash_moves = nullptr;
}

const HashEntry* Hash::deep_enough_score(u64 key, u8 ply, u8 horizon) const {
    const HashEntry& entry = p_hash_moves[slot_of(key)];
    if (entry.score_key != key_high(key)) return nullptr;
    // Signed on purpose: a node at or past its horizon asks for no depth at all.
    if (int(entry.score_depth) < int(horizon) - int(ply)) return nullptr;
    return &entry;
}

// White maximises: a cut score at or above beta, or a bound below alpha, decides the node.
// A RAISED score is only ever used as a bound, never as an exact value inside the window.
int Hash::look_hash_score_white(u64 key, u8 ply, u8 horizon, int alpha, int beta) {
    if (p_hash_moves == nullptr) [[unlikely]]
        hash_fatal("Hash::look_hash_score_white  p_hash_moves == NULL ");
    const HashEntry* entry = deep_enough_score(key, ply, horizon);
    if (entry == nullptr) return NO_HASH_SCORE;
    if (entry->score_type == SCORE_TYPE_CUT) return entry->score >= beta ? entry->score : NO_HASH_SCORE;
    return entry->score < alpha ? entry->score : NO_HASH_SCORE;
}

// Black minimises: the same tests turned round, at or below alpha for a cut, above beta otherwise.
int Hash::look_hash_score_black(u64 key, u8 ply, u8 horizon, int alpha, int beta) {
    if (p_hash_moves == nullptr) [[unlikely]]
        hash_fatal("Hash::look_hash_score_black  p_hash_moves == NULL ");
    const HashEntry* entry = deep_enough_score(key, ply, horizon);
    if (entry == nullptr) return NO_HASH_SCORE;
    if (entry->score_type == SCORE_TYPE_CUT) return entry->score <= alpha ? entry->score : NO_HASH_SCORE;
    return entry->score > beta ? entry->score : NO_HASH_SCORE;
}

// The move half carries no depth or age test: any stored move is worth trying first.
void Hash::look_hash_move(MoveList& list, u64 key) {
    if (p_hash_moves == nullptr) [[unlikely]]
        hash_fatal("Hash::look_hash_move  p_hash_moves == NULL ");
    const HashEntry& entry = p_hash_moves[slot_of(key)];
    if (entry.move_key != key_high(key)) return;
    int found = 0;
    while (found < list.move_count && list.moves[found] != entry.move) ++found;
    if (found == list.move_count) return;
    const Move move = list.moves[found];
    const std::int32_t score = list.scores[found];
    for (int i = found; i > 0; --i) {
        list.moves[i] = list.moves[i - 1];
        list.scores[i] = list.scores[i - 1];
    }
    list.moves[0] = move;
    list.scores[0] = score;
}

void Hash::save_hash(u8 horizon, const MoveList& list, u8 index, u64 key, int value, u8 bound_type, u8 ply) {
    const u8 depth = u8(horizon - ply);
    const u32 slot = slot_of(key);
    save_best_hash_move(slot, depth, list, key_high(key), index);
    save_best_hash_score(slot, depth, key_high(key), value, bound_type);
}

// Within one search a deeper move keeps its slot against any shallower one, whatever its
// position; a move from an earlier search always gives way.
void Hash::save_best_hash_move(u32 slot, u8 depth, const MoveList& list, u32 key_high_word, u8 index) {
    if (p_hash_moves == nullptr) [[unlikely]]
        hash_fatal("Hash::save_best_hash_move  p_hash_moves == NULL ");
    const HashEntry& entry = p_hash_moves[slot];
    if (entry.move_key == 0 || entry.move_age != hash_age || depth >= entry.move_depth)
        save_hash_move(slot, key_high_word, list, index, depth);
}

void Hash::save_hash_move(u32 slot, u32 key_high_word, const MoveList& list, u8 index, u8 depth) {
    if (p_hash_moves == nullptr) [[unlikely]]
        hash_fatal("Hash::save_hash_move  p_hash_moves == NULL ");
    HashEntry& entry = p_hash_moves[slot];
    entry.move_key = key_high_word;
    entry.move = list.moves[index];
    entry.move_depth = depth;
    entry.move_age = hash_age;
}

// A score from the search just before this one still counts as current. The ages are
// compared as numbers, so after the wrap to 1 high stamps give way only to depth.
void Hash::save_best_hash_score(u32 slot, u8 depth, u32 key_high_word, int value, u8 bound_type) {
    if (p_hash_moves == nullptr) [[unlikely]]
        hash_fatal("Hash::save_best_hash_score  p_hash_moves == NULL ");
    const HashEntry& entry = p_hash_moves[slot];
    if (entry.score_key == 0 || int(hash_age) > int(entry.score_age) + 1 || depth >= entry.score_depth)
        save_hash_score(slot, key_high_word, value, bound_type, depth);
}

void Hash::save_hash_score(u32 slot, u32 key_high_word, int value, u8 bound_type, u8 depth) {
    if (p_hash_moves == nullptr) [[unlikely]]
        hash_fatal("Hash::save_hash_score  p_hash_moves == NULL ");
    HashEntry& entry = p_hash_moves[slot];
    entry.score_key = key_high_word;
    entry.score = value;
    entry.score_type = bound_type;
    entry.score_depth = depth;
    entry.score_age = hash_age;
}
