// SPDX-License-Identifier: GPL-3.0-or-later
// Linux and other POSIX systems: file descriptors 0 and 1, poll(2) and a steady clock.
#include "ground/platform.h"

#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>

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

namespace {

// Transparent huge pages: the kernel backs an aligned 2 MiB range with one page when asked.
constexpr std::size_t LARGE_PAGE = std::size_t(1) << 21;

// Requests from a quarter of a large page on are mapped in whole large pages.
bool in_large_pages(std::size_t size) { return size >= LARGE_PAGE / 4; }

std::size_t mapped_size(std::size_t size) {
    return in_large_pages(size) ? (size + LARGE_PAGE - 1) / LARGE_PAGE * LARGE_PAGE : size;
}

}  // namespace

void* allocate_zeroed(std::size_t size) {
    if (!in_large_pages(size)) {
        void* memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        return memory == MAP_FAILED ? nullptr : memory;
    }
    // Map a large page more than needed, keep the aligned part and give back the rest.
    const std::size_t mapped = mapped_size(size);
    void* raw = ::mmap(nullptr, mapped + LARGE_PAGE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    char* const start = static_cast<char*>(raw);
    char* const aligned =
        reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(start) + LARGE_PAGE - 1) & ~(LARGE_PAGE - 1));
    if (aligned > start) ::munmap(start, std::size_t(aligned - start));
    const std::size_t tail = std::size_t(start + mapped + LARGE_PAGE - (aligned + mapped));
    if (tail > 0) ::munmap(aligned + mapped, tail);
#ifdef MADV_HUGEPAGE
    ::madvise(aligned, mapped, MADV_HUGEPAGE);
#endif
    return aligned;
}

void release(void* memory, std::size_t size) {
    if (memory != nullptr) ::munmap(memory, mapped_size(size));
}

bool zero_again(void* memory, std::size_t size) {
    // Private anonymous pages given back read as zeros when next touched.
    if (::madvise(memory, size, MADV_DONTNEED) != 0) std::memset(memory, 0, size);
    return true;
}

void exit(int status) { std::exit(status); }

}  // namespace platform
