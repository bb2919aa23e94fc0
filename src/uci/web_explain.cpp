// SPDX-License-Identifier: GPL-3.0-or-later
// The WebAssembly engine's own call for the page's breakdown of the evaluation, beside the
// protocol and not through it: a module instantiated without running main answers it
// (web/engine/orvex-explain.mjs). Built into the web engine alone (cmake/web_engine.cmake).
#include <emscripten.h>

#include <string>

#include "eval/eval_breakdown.h"
#include "movegen/attacks.h"
#include "movegen/legal_position.h"
#include "uci/eval_json.h"

// The breakdown of a FEN's position as JSON (uci/eval_json.h), or {"error": ...} when it is
// not a legal position. The text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* orvex_explain(const char* fen) {
    static std::string json;
    init_attack_tables();
    Board board;
    const std::string problem = set_up_legal_position(board, fen);
    json = problem.empty() ? eval_json(explain_evaluation(&board)) : eval_json_error(problem);
    return json.c_str();
}
