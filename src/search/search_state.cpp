#include "search/search_state.h"

u64 nodes;
u64 nodes_root;
u8 stop_search;
u8 null_move_enabled;
u8 best_from;
u8 best_to;
u64 key_path[MAX_PLY + 1];
