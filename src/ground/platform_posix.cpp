// Linux and other POSIX systems: file descriptors 0 and 1, poll(2) and a steady clock.
#include "ground/platform.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace platform {

void start() {}

int read_byte() {
    unsigned char c;
    for (;;) {
        const ssize_t n = ::read(0, &c, 1);
        if (n == 1) return c;
        if (n < 0 && errno == EINTR) continue;
        return -1;
    }
}

bool input_waiting() {
    pollfd p{0, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) return false;
    return (p.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

void write(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(1, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return;  // the reader has gone; nothing sensible is left to do with the text
        }
        data += n;
        size -= std::size_t(n);
    }
}

i64 clock_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void exit(int status) { std::exit(status); }

}  // namespace platform
