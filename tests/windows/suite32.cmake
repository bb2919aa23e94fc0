# SPDX-License-Identifier: GPL-3.0-or-later
# The 32-bit Windows engine's suite (make test-windows32): orvex.exe and the relay, both
# cross-built for i686 into ORVEX_WINDOWS32_BUILD, under wine's 32-bit loader in a 32-bit wine
# folder of this build's own (wine.sh --win32 with-server makes it), with the 64-bit suite's
# allowance. What the pointer and size width could change: the golden sessions byte for byte,
# the commands during a search, the protocol's edge cases (the longest line among them), the
# bench, the largest table, and the exe's imports. The clock-bound game tests, the same code
# on Windows, run against the 64-bit exe.
set(ORVEX_WINDOWS32_BUILD ${PROJECT_SOURCE_DIR}/build/windows32 CACHE PATH "The cross build of the 32-bit Windows engine")
set(wine32_prefix ${CMAKE_BINARY_DIR}/wine32)
orvex_runner_script(${CMAKE_CURRENT_BINARY_DIR}/orvex-wine32 ${CMAKE_CURRENT_SOURCE_DIR}/windows/wine.sh --win32 run
  ${wine32_prefix} ${ORVEX_WINDOWS32_BUILD}/tests/windows/relay.exe ${ORVEX_WINDOWS32_BUILD}/orvex.exe)
orvex_port_suite(windows32 ${CMAKE_CURRENT_BINARY_DIR}/orvex-wine32 100
  "UciSession.*:SearchSession.*:Sessions/Golden.*:GoldenFile.*:PortEngine.*:WindowsExe.ImportsOnlyDllsThatWindowsShips"
  --windows-exe=${ORVEX_WINDOWS32_BUILD}/orvex.exe)
