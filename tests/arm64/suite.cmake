# SPDX-License-Identifier: GPL-3.0-or-later
# The ARM64 engine's suite (make test-arm64): build/arm64/orvex, cross-built into
# ORVEX_ARM64_BUILD, run by Debian's user-mode emulator, called by its path (no binfmt_misc
# registration is needed, and a chroot may have none). The emulator runs the engine about six
# times slower than the native build (the bench: 350,000 nodes a second against 2.2 million),
# so the engine's looks at its clock come later in wall time: 100 ms more on a time limit
# (the worst overrun measured on an idle machine was 14 ms, on the board of queens).
set(ORVEX_ARM64_BUILD ${PROJECT_SOURCE_DIR}/build/arm64 CACHE PATH "The cross build of the ARM64 engine")
set(ORVEX_QEMU_AARCH64 /usr/bin/qemu-aarch64-static CACHE FILEPATH "The user-mode emulator for ARM64 programs")
orvex_runner_script(${CMAKE_CURRENT_BINARY_DIR}/orvex-arm64 ${ORVEX_QEMU_AARCH64} ${ORVEX_ARM64_BUILD}/orvex)
orvex_port_suite(arm64 ${CMAKE_CURRENT_BINARY_DIR}/orvex-arm64 100 "${ORVEX_SESSION_TESTS}")
