// SPDX-License-Identifier: GPL-3.0-or-later
// What one run of the test program is pointed at. By default the engine this build made. The
// suites for the engine built for another system (Windows under wine, ARM64 under emulation,
// WebAssembly under Node) run the same session tests against a script that starts that
// engine here, named on the command line with what that way of running costs in time.
#pragma once

#include <string>

struct TestSetup {
    // --engine=PATH: the program that the session tests start (it takes no arguments).
    std::string engine = ORVEX_BINARY;
    // --time-allowance-ms=N: what the way of running adds to a time limit. Only the suites of
    // other systems have one; the native suite's limits are the engine's own.
    double time_allowance_ms = 0;
    // --windows-exe=PATH: the Windows engine itself, whose imports are checked.
    std::string windows_exe;
    // --exe-alone=PATH: a script that starts the Windows engine under wine with this
    // program's own standard streams, no relay between (to try it on a console).
    std::string exe_alone;
};

extern TestSetup test_setup;
