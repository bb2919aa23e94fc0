// orvex: a UCI chess engine; speaks UCI on standard input and output. "orvex bench" runs the
// benchmark and exits; any other argument is ignored.
#include <string_view>

#include "uci/bench.h"
#include "uci/command_loop.h"

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "bench") return run_bench(BENCH_DEFAULT_DEPTH);
    return command_loop();
}
