// orvex: a UCI chess engine. Takes no arguments; speaks UCI on standard input and output.
#include "uci/command_loop.h"

int main() { return command_loop(); }
