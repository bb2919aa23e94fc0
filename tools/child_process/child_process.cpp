// SPDX-License-Identifier: GPL-3.0-or-later
#include "child_process/child_process.h"

#include <sys/mman.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

std::int64_t now_us() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

ChildProcess::~ChildProcess() {
    if (running()) kill_now();
    close_input();
    if (from_child_ >= 0) ::close(from_child_);
    if (errors_from_child_ >= 0) ::close(errors_from_child_);
}

bool ChildProcess::start(const std::vector<std::string>& argv, ErrorOutput errors) { return launch(argv, errors, -1); }

bool ChildProcess::start_with_input(const std::vector<std::string>& argv, std::string_view input, ErrorOutput errors) {
    const int file = ::memfd_create("child-input", MFD_CLOEXEC);
    if (file < 0) return false;
    for (std::size_t done = 0; done < input.size();) {
        const ssize_t n = ::write(file, input.data() + done, input.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(file);
            return false;
        }
        done += std::size_t(n);
    }
    ::lseek(file, 0, SEEK_SET);
    const bool started = launch(argv, errors, file);
    ::close(file);
    return started;
}

// input_file: the child's standard input when not negative; otherwise a pipe we write to.
bool ChildProcess::launch(const std::vector<std::string>& argv, ErrorOutput errors, int input_file) {
    // A child that dies while we write must not take the driver down with it.
    ::signal(SIGPIPE, SIG_IGN);
    const bool capture = errors == ErrorOutput::capture;
    int in[2] = {input_file, -1}, out[2], err[2] = {-1, -1};
    if (input_file < 0 && ::pipe2(in, O_CLOEXEC) != 0) return false;
    if (::pipe2(out, O_CLOEXEC) != 0) return false;
    if (capture && ::pipe2(err, O_CLOEXEC) != 0) return false;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        if (capture) ::dup2(err[1], 2);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    if (input_file < 0) {
        ::close(in[0]);
        to_child_ = in[1];
        ::fcntl(to_child_, F_SETFL, O_NONBLOCK);
    }
    ::close(out[1]);
    if (capture) ::close(err[1]);
    from_child_ = out[0];
    errors_from_child_ = err[0];
    return true;
}

void ChildProcess::read_available(int fd) {
    char buffer[65536];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (fd == errors_from_child_) {
        if (n <= 0) {
            ::close(errors_from_child_);
            errors_from_child_ = -1;
        } else {
            stderr_text_.append(buffer, std::size_t(n));
        }
        return;
    }
    if (n <= 0) {
        ::close(from_child_);
        from_child_ = -1;
        stdout_closed_ = true;
        return;
    }
    const std::int64_t at = now_us();
    for (ssize_t k = 0; k < n; ++k) {
        if (buffer[k] == '\n') {
            lines_.push_back({partial_, at});
            partial_.clear();
        } else {
            partial_ += buffer[k];
        }
    }
}

void ChildProcess::pump(std::int64_t timeout_us) {
    const std::int64_t deadline = now_us() + timeout_us;
    while (lines_.empty() && !stdout_closed_) {
        pollfd p[2] = {{from_child_, POLLIN, 0}, {errors_from_child_, POLLIN, 0}};
        const std::int64_t left = deadline - now_us();
        const int wait_ms = left <= 0 ? 0 : int((left + 999) / 1000);
        const int n = ::poll(p, errors_from_child_ >= 0 ? 2 : 1, wait_ms);
        if (n < 0 && errno == EINTR) continue;
        if (n > 0) {
            if (p[1].revents & (POLLIN | POLLHUP | POLLERR)) read_available(errors_from_child_);
            if (p[0].revents & (POLLIN | POLLHUP | POLLERR)) read_available(from_child_);
        }
        if (n <= 0 && now_us() >= deadline) break;
    }
    // Whatever standard error holds by now is kept, without waiting for more.
    while (errors_from_child_ >= 0) {
        pollfd e{errors_from_child_, POLLIN, 0};
        if (::poll(&e, 1, 0) <= 0) break;
        read_available(errors_from_child_);
    }
}

OutputLine ChildProcess::pop_line() {
    OutputLine line = std::move(lines_.front());
    lines_.pop_front();
    return line;
}

bool ChildProcess::write(std::string_view bytes, std::int64_t stall_us) {
    std::int64_t progress_us = now_us();
    while (!bytes.empty()) {
        if (to_child_ < 0) return false;
        const ssize_t n = ::write(to_child_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(std::size_t(n));
            progress_us = now_us();
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) return false;
        if (stall_us >= 0 && now_us() - progress_us > stall_us) return false;
        // The pipe is full: take the child's output so that it can go on reading.
        pollfd p[2] = {{to_child_, POLLOUT, 0}, {from_child_, POLLIN, 0}};
        if (::poll(p, from_child_ >= 0 ? 2 : 1, 1000) < 0 && errno != EINTR) return false;
        if (from_child_ >= 0 && (p[1].revents & (POLLIN | POLLHUP))) read_available(from_child_);
        if (p[0].revents & (POLLERR | POLLHUP)) return false;
        poll_exit();
        if (!running()) return false;
    }
    return true;
}

void ChildProcess::close_input() {
    if (to_child_ >= 0) ::close(to_child_);
    to_child_ = -1;
}

const ExitState& ChildProcess::poll_exit() {
    if (pid_ <= 0 || reaped_) return exit_;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        reaped_ = true;
        if (WIFEXITED(status)) {
            exit_.exited = true;
            exit_.code = WEXITSTATUS(status);
        } else if (WIFSIGNALED(status)) {
            exit_.signal = WTERMSIG(status);
        }
    }
    return exit_;
}

const ExitState& ChildProcess::wait_exit(std::int64_t deadline_us) {
    while (running() && now_us() < deadline_us) {
        poll_exit();
        if (running()) ::usleep(500);
    }
    return poll_exit();
}

void ChildProcess::kill_now() {
    if (!running()) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    reaped_ = true;
    exit_.signal = SIGKILL;
}
