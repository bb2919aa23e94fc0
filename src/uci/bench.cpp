// SPDX-License-Identifier: GPL-3.0-or-later
#include "uci/bench.h"

#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "ground/output.h"
#include "ground/platform.h"
#include "search/time_manager.h"
#include "uci/command_loop.h"
#include "uci/engine.h"

namespace {

// Openings, middlegames, endgames, checks, promotions and mates.
constexpr const char* positions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "1k1r4/pp1b1R2/3q2pp/4p3/2B5/4Q3/PPP2B2/2K5 b - - 0 1",
    "3r1k2/4npp1/1ppr3p/p6P/P2PPPP1/1NR5/5K2/2R5 w - - 0 1",
    "2q1rr1k/3bbnnp/p2p1pp1/2pPp3/PpP1P1P1/1P2BNNP/2BQ1PRK/7R b - - 0 1",
    "rnbqkb1r/p3pppp/1p6/2ppP3/3N4/2P5/PPP1QPPP/R1B1KB1R w KQkq - 0 1",
    "r1b2rk1/2q1b1pp/p2ppn2/1p6/3QP3/1BN1B3/PPP3PP/R4RK1 w - - 0 1",
    "2r3k1/pppR1pp1/4p3/4P1P1/5P2/1P4K1/P1P5/8 w - - 0 1",
    "4b3/p3kp2/6p1/3pP2p/2pP1P2/4K1P1/P3N2P/8 w - - 0 1",
    "2kr1bnr/pbpq4/2n1pp2/3p3p/3P1P1B/2N2N1Q/PPP3PP/2KR1B1R w - - 0 1",
    "3rr1k1/pp3pp1/1qn2np1/8/3p4/PP1R1P2/2P1NQPP/R1B3K1 b - - 0 1",
    "r3r1k1/ppqb1ppp/8/4p1NQ/8/2P5/PP3PPP/R3R1K1 b - - 0 1",
    "2r3k1/1p2q1pp/2b1pr2/p1pp4/6Q1/1P1PP1R1/P1PN2PP/5RK1 w - - 0 1",
    "r1bqkb1r/4npp1/p1p4p/1p1pP1B1/8/1B6/PPPN1PPP/R2Q1RK1 w kq - 0 1",
    "2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1",
    "8/7p/5k2/5p2/p1p2P2/Pr1pPK2/1P1R3P/8 b - - 0 1",
    "5rk1/1ppb3p/p1pb4/6q1/3P1p1r/2P1R2P/PP1BQ1P1/5RKN w - - 0 1",
    "r1bq2rk/pp3pbp/2p1p1pQ/7P/3P4/2PB1N2/PP3PPR/2KR4 w - - 0 1",
    "5k2/6pp/p1qN4/1p1p4/3P4/2PKP2Q/PP3r2/3R4 b - - 0 1",
    "8/8/1P2K3/8/2n5/1q6/8/5k2 b - - 0 1",
    "2K2r2/4P3/8/8/8/8/8/3k4 w - - 0 1",
    "8/k1P5/8/1K6/8/8/8/8 w - - 0 1",
    "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1",
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
    "r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5Q2/PPPP1PPP/RNB1K1NR w KQkq - 0 1",
    "8/8/8/4k3/8/8/2Q5/4K3 w - - 0 1",
};

// The engine with hooks of its own: its searches write nothing, never look at the input, and
// keep the counts their iterations report.
class BenchEngine final : public Engine {
public:
    u64 nodes = 0;      // the iterations' node counts, summed
    u64 raw_nodes = 0;  // the search's count of every position it entered, at its last report

    bool look_at_input() override { return false; }
    void report_currmove(Move, u8, u8) override {}
    void report_root_move(i32, u8, u8, const PV_line&, u64) override {}
    void report_iteration(const IterationReport& report) override {
        nodes += report.nodes;
        raw_nodes = report.raw_nodes;
    }
    void report_bestmove(Board*, Move) override {}
};

// `text` in a field of `width`, on the left or on the right.
void out_left(std::string_view text, std::size_t width) {
    out(text);
    if (text.size() < width) out(std::string(width - text.size(), ' '));
}

void out_right(std::string_view text, std::size_t width) {
    if (text.size() < width) out(std::string(width - text.size(), ' '));
    out(text);
}

// Milliseconds as seconds with three decimals.
std::string seconds_text(i64 ms) {
    const std::string thousandths = std::to_string(1000 + ms % 1000);
    return std::to_string(ms / 1000) + "." + thousandths.substr(1);
}

u64 per_second(u64 count, i64 ms) { return count * 1000 / u64(ms > 0 ? ms : 1); }

}  // namespace

std::optional<int> parse_bench_depth(const char* text) {
    int depth = 0;
    const char* c = text;
    for (; *c >= '0' && *c <= '9' && depth <= MAX_ITERATION_DEPTH; ++c) depth = depth * 10 + (*c - '0');
    if (c == text || *c != '\0' || depth < 1 || depth > MAX_ITERATION_DEPTH) return std::nullopt;
    return depth;
}

int run_bench(int depth) {
    return run_bench(depth, std::vector<std::string>(std::begin(positions), std::end(positions)));
}

int run_bench(int depth, const std::vector<std::string>& fens) {
    init_engine_tables();
    const auto engine = std::make_unique<BenchEngine>();
    engine->new_keys_and_table();
    u64 total_nodes = 0, total_raw_nodes = 0;
    i64 total_ms = 0;
    int index = 0;
    for (const std::string& fen : fens) {
        engine->nodes = engine->raw_nodes = 0;
        engine->dispatch("ucinewgame");
        engine->dispatch("position fen " + fen);
        const i64 start = platform::clock_ms();
        engine->dispatch("go depth " + std::to_string(depth));
        const i64 ms = platform::clock_ms() - start;
        total_nodes += engine->nodes;
        total_raw_nodes += engine->raw_nodes;
        total_ms += ms;
        out_right(std::to_string(++index), 2);
        out(" ");
        out_left(fen, 72);
        out(" nodes ");
        out_right(std::to_string(engine->nodes), 12);
        out("  time ");
        out_right(seconds_text(ms), 8);
        out(" s\n");
        out_flush();
    }
    out("Raw nodes: ");
    out_uint(total_raw_nodes);
    out("\nRaw nodes/second: ");
    out_uint(per_second(total_raw_nodes, total_ms));
    out("\nNodes searched: ");
    out_uint(total_nodes);
    out("\nNodes/second: ");
    out_uint(per_second(total_nodes, total_ms));
    out("\n");
    out_flush();
    return 0;
}
