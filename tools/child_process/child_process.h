// SPDX-License-Identifier: GPL-3.0-or-later
// A program run as a child over pipes, the way an interface runs an engine: lines go to
// its standard input, its standard output is split into lines stamped with the moment they
// were read, its standard error is kept whole (or left to the parent's), and its end is
// observed. The stress tool and the tests that drive the binary both run the engine so.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

// Microseconds of a monotonic clock; only differences mean anything.
std::int64_t now_us();

struct OutputLine {
    std::string text;  // without the line feed
    std::int64_t at_us;
};

struct ExitState {
    bool exited = false;  // false: still running, or ended by a signal (then signal != 0)
    int code = -1;
    int signal = 0;
};

// Where the child's standard error goes: into error_text(), or to the parent's own.
enum class ErrorOutput { capture, inherit };

class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    // argv[0] is the program path. Every descriptor the parent keeps is close-on-exec, so a
    // later child never holds another child's input open (which would hide its end of input).
    bool start(const std::vector<std::string>& argv, ErrorOutput errors = ErrorOutput::capture);
    // The same, with `input` as the child's whole standard input, its end included, there
    // before the child starts: as a script given with "< file", whose end the child sees at
    // its first look, however the two processes are scheduled.
    bool start_with_input(const std::vector<std::string>& argv, std::string_view input,
                          ErrorOutput errors = ErrorOutput::capture);

    // Writes all bytes, reading the child's output meanwhile so neither side can block the
    // other. False when the input is closed, the child has gone, or (with stall_us >= 0) the
    // child has taken no byte for that long.
    bool write(std::string_view bytes, std::int64_t stall_us = -1);
    void close_input();
    bool input_open() const { return to_child_ >= 0; }

    // Waits at most timeout_us for output and stores what arrives; returns at the first
    // complete line or when the child's output ends.
    void pump(std::int64_t timeout_us);
    bool has_line() const { return !lines_.empty(); }
    OutputLine pop_line();
    // True once standard output has ended and every stored line has been taken.
    bool output_ended() const { return stdout_closed_ && lines_.empty(); }
    // Bytes read after the last line feed: a line still being written, or, once the output
    // has ended, its unterminated end (normally none).
    const std::string& unterminated() const { return partial_; }
    const std::string& error_text() const { return stderr_text_; }

    // Reaps the child if it has ended; never blocks.
    const ExitState& poll_exit();
    // Reaps the child once it ends, waiting no later than deadline_us (of now_us()).
    const ExitState& wait_exit(std::int64_t deadline_us);
    bool running() const { return pid_ > 0 && !reaped_; }
    void kill_now();
    pid_t pid() const { return pid_; }

private:
    bool launch(const std::vector<std::string>& argv, ErrorOutput errors, int input_file);
    void read_available(int fd);

    pid_t pid_ = -1;
    bool reaped_ = false;
    ExitState exit_;
    int to_child_ = -1;
    int from_child_ = -1;
    int errors_from_child_ = -1;
    bool stdout_closed_ = false;
    std::string partial_;
    std::string stderr_text_;
    std::deque<OutputLine> lines_;
};
