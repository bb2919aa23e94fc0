// SPDX-License-Identifier: GPL-3.0-or-later
#include "ground/table_memory.h"

#include "ground/platform.h"

namespace {

// One large page holds the attack sets and the caches together.
constexpr std::size_t BLOCK = std::size_t(1) << 21;
constexpr std::size_t ALIGNMENT = 64;

char* block = nullptr;
std::size_t used = BLOCK;

}  // namespace

void* table_memory(std::size_t size) {
    size = (size + ALIGNMENT - 1) / ALIGNMENT * ALIGNMENT;
    if (used + size > BLOCK) {
        const std::size_t wanted = size > BLOCK ? size : BLOCK;
        block = static_cast<char*>(platform::allocate_zeroed(wanted));
        if (block == nullptr) block = new char[wanted]();  // zero-filled by the program instead
        used = 0;
        if (size > BLOCK) {
            used = BLOCK;  // a table larger than a block keeps it to itself
            return block;
        }
    }
    void* memory = block + used;
    used += size;
    return memory;
}
