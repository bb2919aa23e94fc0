#include "uci/engine_exit.h"

#include "ground/output.h"
#include "ground/process_exit.h"
#include "hash/hash.h"

void exit_engine(std::string_view message) {
    if (!message.empty()) {
        out(message);
        out("\n");
    }
    transposition_table.free_hash_table();
    end_process(1);
}
