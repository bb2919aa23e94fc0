// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: one input is one session of the engine, the bytes an interface writes to
// its standard input. The lines go through the engine's own line reader and dispatcher, so
// carriage returns, zero bytes and over-long lines are handled exactly as in the real
// process; a search reads the lines that follow its "go" through its own input poll.
//
// Where the fuzzer must part from the real process, it does so at the edges only:
// - the end of the process ("quit", a "go" without a limit, a table use before "uci") ends
//   the session instead, through the process's end handler;
// - a search looks at its input every POLL_EVERY White nodes instead of every 50001, and a
//   capture-only search after CAPTURE_LOOK_EVERY nodes in a row instead of 131072; the
//   searches of one command stop after LOOKS_PER_COMMAND looks as if "stop" had arrived, so
//   that no "go" runs long;
// - Hash sizes above MAX_HASH_MEGABYTES are asked as that size;
// - the input's end is seen as "nothing waiting" rather than as a closed pipe.
// Every session runs on an engine of its own, made new as a process would make it, so a
// finding replays from its input file alone.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "ground/line_reader.h"
#include "ground/output.h"
#include "ground/process_exit.h"
#include "uci/command_loop.h"
#include "uci/engine.h"

namespace {

constexpr unsigned POLL_EVERY = 500;
constexpr unsigned CAPTURE_LOOK_EVERY = 1000;
constexpr unsigned LOOKS_PER_COMMAND = 3;
constexpr std::uint16_t MAX_HASH_MEGABYTES = 2;
// The whole script waits in the pipe at once, as if the interface had written it in one go.
constexpr int PIPE_BYTES = 1 << 20;

int script_writer = -1;  // the interface's end of the engine's standard input
std::string engine_output;
bool in_session = false;
bool echo = false;  // ORVEX_FUZZ_ECHO set: the engine's output goes to stderr, for replays
char line_buffer[LINE_BUFFER_SIZE];
std::string line;
std::string capped_line;

// The engine of a new process, looking at its input sooner, with each command's searches
// cut after a few looks as if "stop" had come.
class FuzzEngine final : public Engine {
public:
    FuzzEngine() { search.look_intervals = {POLL_EVERY - 1, CAPTURE_LOOK_EVERY}; }

    void dispatch_counting_looks(std::string_view line) {
        looks_ = 0;
        dispatch(line);
    }

    bool look_at_input() override {
        const bool stop = Engine::look_at_input();
        return ++looks_ >= LOOKS_PER_COMMAND || stop;
    }

private:
    unsigned looks_ = 0;
};

std::size_t bytes_waiting() {
    int n = 0;
    if (ioctl(0, FIONREAD, &n) != 0) std::abort();
    return std::size_t(n);
}

void drain_input() {
    char sink[4096];
    for (std::size_t n = bytes_waiting(); n > 0; n = bytes_waiting())
        if (read(0, sink, n < sizeof sink ? n : sizeof sink) <= 0) std::abort();
}

// The part of the script the engine can read: a line of 65534 characters or more ends the
// input there (the reader gives up on it, and nothing after it is read), so it is cut off
// with everything behind it. A carriage return right before a line feed is not stored.
std::size_t readable_length(std::string_view script) {
    std::size_t start = 0;
    while (start < script.size()) {
        const std::size_t feed = script.find('\n', start);
        const std::size_t end = feed == std::string_view::npos ? script.size() : feed;
        std::size_t stored = end - start;
        if (feed != std::string_view::npos && stored > 0 && script[end - 1] == '\r') --stored;
        if (stored >= std::size_t(MAX_LINE_READ)) return start;
        if (feed == std::string_view::npos) break;
        start = feed + 1;
    }
    return script.size();
}

// Writes the script to the engine's input. A last line without a line feed is completed so
// that the reader never meets the end of the pipe (that would fail the reader for good); a
// last line ending in a carriage return gets one more, which keeps that return in the line,
// as the real end of input does.
void load_script(std::string_view script) {
    std::string text(script);
    if (!text.empty() && text.back() != '\n') text += text.back() == '\r' ? "\r\n" : "\n";
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(script_writer, text.data() + done, text.size() - done);
        if (n <= 0) std::abort();  // cannot happen below PIPE_BYTES
        done += std::size_t(n);
    }
}

// Caps the table size of "setoption ... Hash value N"; the command does nothing else.
std::string_view capped(std::string_view text) {
    if (!text.starts_with("setoption") || parse_hash_value(text) <= MAX_HASH_MEGABYTES) return text;
    capped_line = "setoption name Hash value " + std::to_string(MAX_HASH_MEGABYTES);
    return capped_line;
}

// Thrown where the engine would end its process.
struct SessionEnd {};

void run_session(std::string_view script) {
    load_script(script.substr(0, readable_length(script)));
    // Made here and gone at the session's end, the table with it: the fuzzer, counting
    // allocations against releases, would otherwise run every input twice to look for a leak.
    const auto engine = std::make_unique<FuzzEngine>();
    in_session = true;
    try {
        // The command loop, with "nothing waiting" in place of the end of input.
        while (bytes_waiting() > 0) {
            // The reader cannot fail on the lines load_script leaves; if it did, it would stay
            // failed for every later session.
            if (!read_line(line_buffer)) std::abort();
            line.assign(line_buffer);  // up to the first zero byte, as the command loop does
            engine->dispatch_counting_looks(capped(line));
        }
    } catch (const SessionEnd&) {
    }
    in_session = false;
    out_flush();
    drain_input();
}

}  // namespace

// The engine ends its process on "quit" and on fatal errors; here that ends the session.
[[noreturn]] void end_session(int status) {
    if (!in_session) std::exit(status);
    throw SessionEnd{};
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    int fds[2];
    if (pipe(fds) != 0 || fcntl(fds[1], F_SETPIPE_SZ, PIPE_BYTES) < PIPE_BYTES || dup2(fds[0], 0) != 0) {
        std::perror("session_fuzzer: standard input pipe");
        std::abort();
    }
    close(fds[0]);
    script_writer = fds[1];
    init_engine_tables();
    set_end_process_handler(end_session);
    output_capture(&engine_output);
    // Room up front, so that one input's allocations match its releases (see run_session).
    engine_output.reserve(1 << 20);
    line.reserve(LINE_BUFFER_SIZE);
    capped_line.reserve(64);
    echo = std::getenv("ORVEX_FUZZ_ECHO") != nullptr;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The pipe holds the whole script; a longer file is cut (the fuzzer's -max_len stays below).
    if (size > PIPE_BYTES - 2) size = PIPE_BYTES - 2;
    engine_output.clear();
    run_session(std::string_view(reinterpret_cast<const char*>(data), size));
    if (echo) std::fwrite(engine_output.data(), 1, engine_output.size(), stderr);
    return 0;
}
