#include "uci/input.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

#include "uci/output.h"

namespace {

bool failed = false;

// -1 at the end of input or on a read error.
int read_byte() {
    unsigned char c;
    for (;;) {
        const ssize_t n = ::read(0, &c, 1);
        if (n == 1) return c;
        if (n < 0 && errno == EINTR) continue;
        return -1;
    }
}

}  // namespace

bool read_line(char (&buffer)[LINE_BUFFER_SIZE]) {
    out_flush();  // the interface must have every reply before the engine waits
    buffer[0] = 0;
    if (failed) return false;

    std::size_t length = 0;
    bool pending_cr = false;
    auto store = [&](char c) {
        if (length >= std::size_t(MAX_LINE_READ - 1)) return false;
        buffer[length++] = c;
        return true;
    };
    for (;;) {
        const int c = read_byte();
        if (c < 0) {
            if (pending_cr && !store('\r')) break;
            buffer[length] = 0;
            failed = true;
            // A last line without a line feed still counts; the next read fails.
            return length > 0;
        }
        if (c == '\n') {
            buffer[length] = 0;
            return true;
        }
        if (pending_cr) {
            pending_cr = false;
            if (!store('\r')) break;
        }
        if (c == '\r') {
            pending_cr = true;
            continue;
        }
        if (!store(char(c))) break;
    }
    buffer[length] = 0;
    failed = true;  // too long: the rest of the input is not trusted to start a new line
    return false;
}

unsigned input_available() {
    if (failed) return 1;
    pollfd p{0, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) return 0;
    return (p.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) ? 1 : 0;
}
