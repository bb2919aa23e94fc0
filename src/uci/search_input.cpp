#include "uci/search_input.h"

#include <cstring>

#include "ground/line_reader.h"
#include "ground/output.h"
#include "search/search_state.h"
#include "uci/engine_exit.h"

namespace {

char poll_line[LINE_BUFFER_SIZE];

}  // namespace

void look_at_input() {
    if (!input_available()) return;
    if (!read_line(poll_line)) {
        search_state.stop_search = true;
    } else if (std::strcmp(poll_line, "quit") == 0) {
        exit_engine("Orvex: quit command. I am terminated.");
    } else if (std::strcmp(poll_line, "stop") == 0) {
        search_state.stop_search = true;
    } else if (std::strncmp(poll_line, "isready", 7) == 0) {
        // Interfaces ping a thinking engine and must get the answer an idle one gives.
        out("readyok \n\n");
        out_flush();
    }
}
