// SPDX-License-Identifier: GPL-3.0-or-later
// Whole games and clocks through the real binary: every bestmove legal, none late.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine_process.h"
#include "legal_view/legal_view.h"

namespace {

// Sends "go" and returns the bestmove's text and the milliseconds until it arrived.
std::pair<std::string, double> think(EngineProcess& engine, const std::string& go) {
    const std::size_t seen = engine.output().size();
    const auto start = std::chrono::steady_clock::now();
    engine.send(go + "\n");
    engine.read_until([&](const std::string& out) {
        const std::size_t at = out.find("bestmove ", seen);
        return at != std::string::npos && out.find('\n', at) != std::string::npos;
    });
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const std::string& out = engine.output();
    const std::size_t at = out.find("bestmove ", seen);
    if (at == std::string::npos) return {"", ms};
    return {out.substr(at + 9, out.find('\n', at) - at - 9), ms};
}

}  // namespace

TEST(Game, SelfPlayWithClocksEndsWithoutAnIllegalMoveOrAnOverrun) {
    EngineProcess engine;
    engine.send("uci\nucinewgame\n");
    double clock_ms[2] = {3000, 3000};  // [black, white]
    const double increment_ms = 30;
    std::string moves;
    int plies = 0;
    std::string ending = "move limit";
    LegalView view;
    for (; plies < 240; ++plies) {
        const std::string position = "position startpos" + (moves.empty() ? "" : " moves" + moves);
        view.set_position(position);
        const int mover = view.white_to_move() ? WHITE : BLACK;
        // Three times the same position ends the game.
        if (view.occurrences() >= 3) {
            ending = "repetition";
            break;
        }
        engine.send(position + "\n");
        // Under wine or emulation the position line of a long game alone takes the engine tens of
        // milliseconds to read: the clock starts once it is read.
        if (slow_pipe()) {
            const std::size_t seen = engine.output().size();
            engine.send("isready\n");
            ASSERT_TRUE(
                engine.read_until([&](const std::string& out) { return out.find("readyok", seen) != out.npos; }));
        }
        const auto [move, ms] = think(engine, "go wtime " + std::to_string(int(clock_ms[WHITE])) + " btime " +
                                                  std::to_string(int(clock_ms[BLACK])) + " winc 30 binc 30");
        if (view.moves().empty()) {
            EXPECT_EQ(move, "0000");
            ending = "mate or stalemate";
            break;
        }
        ASSERT_TRUE(view.is_legal(move)) << "illegal bestmove '" << move << "' after" << moves;
        clock_ms[mover] -= ms;
        ASSERT_GT(clock_ms[mover], 0) << "lost on time at ply " << plies;
        clock_ms[mover] += increment_ms;
        moves += " " + move;
    }
    engine.send("quit\n");
    EXPECT_EQ(engine.wait_exit(), 1);
    EXPECT_GT(plies, 10) << ending << ":" << moves;
    RecordProperty("ending", ending);
}

TEST(Game, MovetimeAndShortClocksAreNeverOverrun) {
    EngineProcess engine;
    engine.send("uci\n");
    const char* positions[] = {
        "position startpos",
        "position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "position fen 2q1rr1k/3bbnnp/p2p1pp1/2pPp3/PpP1P1P1/1P2BNNP/2BQ1PRK/7R b - - 0 1",
    };
    // A measurement over the limit is taken once more before it counts: on a shared machine
    // the scheduler alone can hold a process back for milliseconds.
    LegalView view;
    auto timed = [&](const char* position, const std::string& go, double limit_ms) {
        std::pair<std::string, double> result;
        for (int attempt = 0; attempt < 2; ++attempt) {
            engine.send(std::string(position) + "\n");
            result = think(engine, go);
            if (result.second <= limit_ms + pipe_allowance_ms()) break;
        }
        EXPECT_LE(result.second, limit_ms + pipe_allowance_ms()) << position << " " << go;
        view.set_position(position);
        EXPECT_TRUE(view.is_legal(result.first)) << result.first;
    };
    for (const char* position : positions) {
        timed(position, "go movetime 200", 200);
        timed(position, "go wtime 100 btime 100", 50);  // at most half the remaining time
    }
}
