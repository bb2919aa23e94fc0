// SPDX-License-Identifier: GPL-3.0-or-later
// "orvex eval FEN" and "orvex eval": the breakdown of the evaluation of a position given on
// the command line, or of each position given one a line on standard input, as a table on
// standard output. Nothing of the protocol runs.
#pragma once

#include <span>

// The words after "eval" make one FEN (a FEN in one quoted argument or spread over several);
// none: FENs from standard input, one a line, blank lines skipped. A position that is not a
// legal one gets "WARNING ! fen error: " and what is wrong on standard error. Returns the
// process's exit status: 0, or 2 when any position was refused.
int eval_command(std::span<char* const> words);
