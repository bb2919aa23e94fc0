// SPDX-License-Identifier: GPL-3.0-or-later
// A shell command's standard output, whole; its standard error is dropped.
#pragma once

#include <cstdio>
#include <string>

inline std::string command_output(const std::string& command) {
    std::string output;
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe) return output;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    pclose(pipe);
    return output;
}
