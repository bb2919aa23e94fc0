// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: the standard handles through the Win32 calls, the input test asked of the pipe or
// the console behind standard input, and the performance counter as the clock.
#include "ground/platform.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

void binary_streams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
}

// What the input test learns of standard input at its first call.
struct Input {
    HANDLE handle;
    bool console;
};

Input first_look_at_input() {
    const HANDLE handle = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (!GetConsoleMode(handle, &mode)) return {handle, false};
    // Window and mouse events would count as waiting input that no read ever returns; the
    // events already queued go with them.
    SetConsoleMode(handle, mode & ~DWORD(ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT));
    FlushConsoleInputBuffer(handle);
    return {handle, true};
}

}  // namespace

void start() { binary_streams(); }

int read_byte() {
    unsigned char c;
    DWORD got = 0;
    // The end shows as a failed read on a pipe whose writer has gone (ERROR_BROKEN_PIPE) and
    // as a read of nothing on a file or a console.
    if (!ReadFile(GetStdHandle(STD_INPUT_HANDLE), &c, 1, &got, nullptr) || got != 1) return -1;
    return c;
}

bool input_waiting() {
    static const Input input = first_look_at_input();
    if (input.console) {
        // A key typed leaves a key-down and a key-up event: one event alone is no input yet.
        DWORD events = 0;
        GetNumberOfConsoleInputEvents(input.handle, &events);
        return events > 1;
    }
    DWORD bytes = 0;
    // A failed peek (the writer has closed the pipe, or the handle is no pipe at all) lets
    // the reader find out what is there; a read then does not block.
    if (!PeekNamedPipe(input.handle, nullptr, 0, nullptr, &bytes, nullptr)) return true;
    return bytes > 0;
}

void write(const char* data, std::size_t size) {
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    while (size > 0) {
        const DWORD chunk = size > (1u << 30) ? DWORD(1u << 30) : DWORD(size);
        DWORD written = 0;
        // The reader has gone; nothing sensible is left to do with the text.
        if (!WriteFile(output, data, chunk, &written, nullptr) || written == 0) return;
        data += written;
        size -= written;
    }
}

i64 clock_ms() {
    // GetTickCount64 follows the system timer, commonly 15.6 ms a step: too coarse for
    // "go movetime 10". The counter's frequency is fixed at boot.
    static const i64 frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return i64(f.QuadPart);
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    const i64 ticks = now.QuadPart;
    return ticks / frequency * 1000 + ticks % frequency * 1000 / frequency;  // no overflow
}

void* allocate_zeroed(std::size_t size) {
    // Committed pages read as zeros and take memory only when first touched.
    return VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void release(void* memory, std::size_t) {
    if (memory != nullptr) VirtualFree(memory, 0, MEM_RELEASE);
}

bool zero_again(void* memory, std::size_t size) {
    // Decommitted and committed again, the pages read as zeros.
    if (!VirtualFree(memory, size, MEM_DECOMMIT)) {
        std::memset(memory, 0, size);
        return true;
    }
    return VirtualAlloc(memory, size, MEM_COMMIT, PAGE_READWRITE) != nullptr;
}

void exit(int status) { std::exit(status); }

}  // namespace platform
