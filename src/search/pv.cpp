#include "search/pv.h"

#include <algorithm>


PV_line PV_search;

namespace {

void copy_line(PV_line& to, const PV_line& from) {
    std::copy_n(from.move, from.length, to.move);
    to.score_move = from.score_move;
    to.length = from.length;
}

}  // namespace

void pv_save(PV_line& local) { copy_line(local, PV_search); }

void pv_restore(const PV_line& local) { copy_line(PV_search, local); }

void pv_record_leaf(u8 ply, int score) {
    for (int k = 0; k < ply; ++k) PV_search.move[k] = path[k].move;
    PV_search.score_move = score;
    PV_search.length = ply;
}
