// The engine's side of the search's input checks: what a line that arrives during a search
// does.
#pragma once

// Reads one waiting line, if any: "stop" stops the search, "quit" ends the engine, a line
// beginning with "isready" is answered, anything else is dropped. The end of the input (or
// a line too long to read) counts as "stop": the interface has gone, and the search ends
// with the result in hand.
void look_at_input();
