# SPDX-License-Identifier: GPL-3.0-or-later
# The WebAssembly engine's suite (make test-web): the engine built by emscripten into
# ORVEX_WEB_BUILD, run by Node through the command-line runner orvex.mjs, which feeds it its
# input through the same shared-memory channel as the page does. Standard input reaches the
# engine through Node's event loop and a worker thread, and its lines come back the same way:
# 50 ms more on a time limit.
set(ORVEX_WEB_BUILD ${PROJECT_SOURCE_DIR}/build/web CACHE PATH "The WebAssembly engine and the page")
find_program(ORVEX_NODE node)
if(ORVEX_NODE)
  orvex_runner_script(${CMAKE_CURRENT_BINARY_DIR}/orvex-node ${ORVEX_NODE} ${ORVEX_WEB_BUILD}/orvex.mjs)
  orvex_port_suite(web ${CMAKE_CURRENT_BINARY_DIR}/orvex-node 50 "${ORVEX_SESSION_TESTS}:WebEngine.*")
  # The breakdown of the evaluation through the module's own call, against this build's
  # "orvex eval" (random games played by the page's rules library, web/node_modules).
  add_test(NAME web.Explain COMMAND ${ORVEX_NODE} --test ${CMAKE_CURRENT_SOURCE_DIR}/web/explain.test.mjs)
  set_tests_properties(web.Explain PROPERTIES LABELS web TIMEOUT 600
    ENVIRONMENT "ORVEX_WEB_BUILD=${ORVEX_WEB_BUILD};ORVEX_BINARY=$<TARGET_FILE:orvex>")
endif()
