// SPDX-License-Identifier: GPL-3.0-or-later
// Memory for the engine's lasting tables (attack sets, evaluation caches): zero-filled,
// handed out once and never given back, packed together into blocks from the system so that
// they share its large pages.
#pragma once

#include <cstddef>

// `size` zero-filled bytes aligned to 64; never nullptr (a block the program holds itself
// stands in should the system refuse one).
void* table_memory(std::size_t size);
