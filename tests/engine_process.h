// Drives a real engine binary over pipes, the way an interface does: write lines to its
// standard input, read what it writes, close its input, collect its exit status.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

class EngineProcess {
public:
    explicit EngineProcess(const char* binary = ORVEX_BINARY) {
        signal(SIGPIPE, SIG_IGN);
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[0]);
            close(in[1]);
            close(out[0]);
            close(out[1]);
            execl(binary, binary, static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        to_engine_ = in[1];
        from_engine_ = out[0];
    }

    ~EngineProcess() {
        close_input();
        if (pid_ > 0 && status_ < 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (from_engine_ >= 0) close(from_engine_);
    }

    // Keeps reading the engine's output while writing, so neither side can block the other.
    void send(std::string_view text) {
        while (!text.empty() && to_engine_ >= 0) {
            pollfd p[2] = {{to_engine_, POLLOUT, 0}, {from_engine_, POLLIN, 0}};
            if (poll(p, 2, 60000) <= 0) return;
            if (p[1].revents & (POLLIN | POLLHUP)) read_some(0);
            if (p[0].revents & (POLLERR | POLLHUP)) return;
            if (p[0].revents & POLLOUT) {
                const ssize_t n = write(to_engine_, text.data(), std::min<std::size_t>(text.size(), 4096));
                if (n <= 0) return;
                text.remove_prefix(std::size_t(n));
            }
        }
    }

    void close_input() {
        if (to_engine_ >= 0) close(to_engine_);
        to_engine_ = -1;
    }

    // Everything written so far (including what earlier reads returned).
    const std::string& output() const { return output_; }

    // Reads until `done(output)` holds, the engine closes its output, or the timeout passes.
    bool read_until(const std::function<bool(const std::string&)>& done, int timeout_ms = 20000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (!done(output_)) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now()).count();
            if (left <= 0 || !read_some(int(left))) return done(output_);
        }
        return true;
    }

    bool read_until_text(std::string_view text, int timeout_ms = 20000) {
        return read_until([&](const std::string& o) { return o.find(text) != std::string::npos; }, timeout_ms);
    }

    // Reads to the end of output and returns the exit status (-1 on timeout or a signal).
    int wait_exit(int timeout_ms = 60000) {
        read_until([](const std::string&) { return false; }, timeout_ms);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) return -1;
            usleep(1000);
        }
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return status_;
    }

private:
    bool read_some(int timeout_ms) {
        pollfd p{from_engine_, POLLIN, 0};
        if (poll(&p, 1, timeout_ms) <= 0) return false;
        char buffer[65536];
        const ssize_t n = read(from_engine_, buffer, sizeof buffer);
        if (n <= 0) return false;
        output_.append(buffer, std::size_t(n));
        return true;
    }

    pid_t pid_ = -1;
    int to_engine_ = -1;
    int from_engine_ = -1;
    int status_ = -1;
    std::string output_;
};

// The engine's answer to "uci".
inline const std::string uci_reply =
    "id name Orvex_m1_5_Beta_20_10_2011\n"
    "id author Quorvath Selvin\n"
    "option name Hash type spin default 1 min 1 max 1024\n"
    "uciok \n";

struct SessionResult {
    std::string output;
    int status;
};

// Writes the whole script, closes the input and collects everything until the engine exits.
inline SessionResult run_session(std::string_view script, int timeout_ms = 60000) {
    EngineProcess engine;
    engine.send(script);
    engine.close_input();
    const int status = engine.wait_exit(timeout_ms);
    return {engine.output(), status};
}
