// SPDX-License-Identifier: GPL-3.0-or-later
// GoogleTest's main, with the options of test_setup.h after GoogleTest's own.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "test_setup.h"

TestSetup test_setup;

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    for (int k = 1; k < argc; ++k) {
        const std::string_view arg = argv[k];
        const auto value = [&](std::string_view name) -> const char* {
            return arg.starts_with(name) ? argv[k] + name.size() : nullptr;
        };
        if (const char* v = value("--engine=")) {
            test_setup.engine = v;
        } else if (const char* v = value("--time-allowance-ms=")) {
            test_setup.time_allowance_ms = std::atof(v);
        } else if (const char* v = value("--windows-exe=")) {
            test_setup.windows_exe = v;
        } else if (const char* v = value("--exe-alone=")) {
            test_setup.exe_alone = v;
        } else {
            std::fprintf(stderr, "unknown option %s\n", argv[k]);
            return 2;
        }
    }
    return RUN_ALL_TESTS();
}
