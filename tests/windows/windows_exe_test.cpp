// SPDX-License-Identifier: GPL-3.0-or-later
// What only the Windows exe can get wrong: a DLL it needs beside it, and the input test on a
// console. (The sessions of the Linux suite run against the exe too, byte for byte, and its
// bench is held against the Linux build's.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>

#include <sys/wait.h>

#include "../command_output.h"
#include "../test_setup.h"

namespace {

// Input closed at once: a program that waited for a line would hang the test.
std::string run(const std::string& command) { return command_output(command + " </dev/null"); }

}  // namespace

// An exe that needs a DLL Windows does not ship fails to start where that DLL is missing: the
// C++ runtime, libgcc and the thread library must be inside it.
TEST(WindowsExe, ImportsOnlyDllsThatWindowsShips) {
    const std::string dump = run(std::string(ORVEX_WINDOWS_OBJDUMP) + " -p " + test_setup.windows_exe);
    std::set<std::string> imported;
    std::istringstream lines(dump);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t at = line.find("DLL Name: ");
        if (at == std::string::npos) continue;
        std::string name = line.substr(at + 10);
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        imported.insert(name);
    }
    ASSERT_TRUE(imported.count("kernel32.dll")) << dump;
    const std::set<std::string> shipped = {"kernel32.dll", "msvcrt.dll", "advapi32.dll", "user32.dll",
                                           "ntdll.dll",    "bcrypt.dll", "ws2_32.dll"};
    for (const std::string& name : imported) EXPECT_TRUE(shipped.count(name)) << name << " does not come with Windows";
}

// On a terminal wine gives the exe a console, and the input test counts console events
// instead of peeking into a pipe. Wine reads the terminal only while a read waits, so keys
// typed during a search arrive after it; what can be seen: lines typed with Enter (CR, read
// as CR LF) are answered, and a search is not held by an input test that sees nothing typed.
// Were the console taken for a pipe, the failed peek would say "input waiting" and the
// search would wait in its first read for the "isready" typed seconds later.
TEST(WindowsExe, OnAConsoleTypedLinesAreAnsweredAndASearchRunsToItsEnd) {
    const std::string keys =
        "(sleep 1; printf 'uci\\r'; sleep 0.5; printf 'position fen "
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1\\r'; sleep 0.5; "
        "printf 'go depth 9\\r'; sleep 6; printf 'isready\\r'; sleep 0.5; printf 'quit\\r')";
    std::string output;
    FILE* pipe = popen((keys + " | timeout 60 script -qec '" + test_setup.exe_alone + "' /dev/null 2>&1").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    const int status = pclose(pipe);
    // The console draws the text: CR CR LF line ends and cursor controls between the lines.
    const std::size_t bestmove = output.find("bestmove ");
    const std::size_t readyok = output.find("readyok");
    EXPECT_NE(output.find("uciok"), std::string::npos) << output;
    ASSERT_NE(bestmove, std::string::npos) << output;
    ASSERT_NE(readyok, std::string::npos) << output;
    EXPECT_LT(bestmove, readyok) << output;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status;
}
