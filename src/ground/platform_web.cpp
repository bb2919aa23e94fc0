// SPDX-License-Identifier: GPL-3.0-or-later
// WebAssembly in a worker (a browser's Web Worker, or a Node worker thread behind the
// command-line runner): the host that started the worker hands the engine an input channel
// in shared memory and takes its output (web/engine/orvex-worker.js). Reading a byte waits on
// the channel, as a read from a pipe waits; whether a byte is waiting is one look at it. The
// clock is the worker's high-resolution clock. Table memory comes from the module's own heap,
// which grows on demand up to the limit the build sets; a request it cannot meet is refused.
#include "ground/platform.h"

#include <emscripten.h>

#include <cstdlib>
#include <cstring>

// The host's side, set on the module before it starts (Module.orvexHost).
EM_JS(int, host_read_byte, (), { return Module.orvexHost.readByte(); });
EM_JS(int, host_input_waiting, (), { return Module.orvexHost.inputWaiting() ? 1 : 0; });
EM_JS(void, host_write, (const char* data, std::size_t size),
      { Module.orvexHost.write(HEAPU8.slice(data, data + size)); });

namespace platform {

void start() {}

int read_byte() { return host_read_byte(); }

bool input_waiting() { return host_input_waiting() != 0; }

void write(const char* data, std::size_t size) {
    if (size > 0) host_write(data, size);
}

i64 clock_ms() { return i64(emscripten_get_now()); }

// Fresh heap memory is not known to be zero, so it is zeroed here.
void* allocate_zeroed(std::size_t size) { return std::calloc(size, 1); }

void release(void* memory, std::size_t) { std::free(memory); }

bool zero_again(void* memory, std::size_t size) {
    std::memset(memory, 0, size);
    return true;
}

// The runtime ends the program: the host learns the status from the module's onExit.
void exit(int status) { std::exit(status); }

}  // namespace platform
