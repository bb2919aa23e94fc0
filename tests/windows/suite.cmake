# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows engine's suite (make test-windows): orvex.exe, cross-built into
# ORVEX_WINDOWS_BUILD, under wine in a wine folder of this build's own (wine.sh with-server
# makes it), behind the relay's Windows pipes. Under wine each byte the engine reads from a
# pipe and each line it writes is a round trip to the wine server, about 0.1 ms, and a loaded
# machine stretches those: 100 ms more on a time limit.
set(ORVEX_WINDOWS_BUILD ${PROJECT_SOURCE_DIR}/build/windows CACHE PATH "The cross build of the Windows engine")
set(wine_prefix ${CMAKE_BINARY_DIR}/wine64)
orvex_runner_script(${CMAKE_CURRENT_BINARY_DIR}/orvex-wine ${CMAKE_CURRENT_SOURCE_DIR}/windows/wine.sh run
  ${wine_prefix} ${ORVEX_WINDOWS_BUILD}/tests/windows/relay.exe ${ORVEX_WINDOWS_BUILD}/orvex.exe)
orvex_runner_script(${CMAKE_CURRENT_BINARY_DIR}/orvex-exe-wine ${CMAKE_CURRENT_SOURCE_DIR}/windows/wine.sh run
  ${wine_prefix} ${ORVEX_WINDOWS_BUILD}/orvex.exe)
orvex_port_suite(windows ${CMAKE_CURRENT_BINARY_DIR}/orvex-wine 100 "${ORVEX_SESSION_TESTS}:WindowsExe.*"
  --windows-exe=${ORVEX_WINDOWS_BUILD}/orvex.exe --exe-alone=${CMAKE_CURRENT_BINARY_DIR}/orvex-exe-wine)
