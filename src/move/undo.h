// SPDX-License-Identifier: GPL-3.0-or-later
// What make move saves before it changes anything: the en-passant and castling bytes of the
// position, read back by unmake move and by the key update.
#pragma once

#include "ground/types.h"

struct UndoRecord {
    u8 taking_passage_yes;
    u8 taking_passage_x;
    u8 taking_passage_y;
    u8 castling_Q;
    u8 castling_K;
    u8 castling_q;
    u8 castling_k;
};
