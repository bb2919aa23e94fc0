#include "search/search_state.h"

std::array<PlyState, MAX_PLY + 1> path;
SearchState search_state;
OrderingTables ordering;

void start_search_state(u64 root_key, i64 deadline) {
    search_state = SearchState{};
    search_state.deadline = deadline;
    ordering = OrderingTables{};
    for (int p = 0; p <= MAX_PLY; ++p) {
        path[p].key = u64(p);
        path[p].killer_1 = path[p].killer_2 = 0;
    }
    path[0].key = root_key;
}
