# SPDX-License-Identifier: GPL-3.0-or-later
# The engine as WebAssembly (make web), built with Debian's emscripten:
#   emcmake cmake -S . -B build/web-engine -DCMAKE_BUILD_TYPE=Release
# gives orvex-engine.js, which makes the module (createOrvexEngine), and orvex-engine.wasm.
# The module runs in a worker that hands it its input and takes its output
# (web/engine/orvex-worker.js); those scripts are copied beside it.
set_target_properties(orvex PROPERTIES OUTPUT_NAME orvex-engine SUFFIX .js)
# The breakdown of the evaluation, a call of its own beside main (web/engine/orvex-explain.mjs).
target_sources(orvex PRIVATE ${PROJECT_SOURCE_DIR}/src/uci/web_explain.cpp)
target_link_options(orvex PRIVATE
  -sMODULARIZE=1 -sEXPORT_NAME=createOrvexEngine
  -sENVIRONMENT=web,worker,node
  # Returning from main and exit() both reach the host through the module's onExit.
  -sEXIT_RUNTIME=1
  # The table is the one large block: the heap grows to it on demand (a table of 1024 MB
  # needs 768 MiB), and a request that cannot be met returns null, which the engine answers
  # with its no-memory message, rather than aborting.
  -sALLOW_MEMORY_GROWTH=1 -sMAXIMUM_MEMORY=4GB -sABORTING_MALLOC=0
  # The host may hand the module a memory with a lower ceiling (orvex-worker.js).
  -sIMPORTED_MEMORY=1
  -sINITIAL_MEMORY=32MB -sTOTAL_STACK=8MB
  -sINVOKE_RUN=1 -sFILESYSTEM=0
  # The page calls orvex_explain with a string (ccall) in a module started without main.
  -sEXPORTED_RUNTIME_METHODS=ccall)

# Debian's emcc runs its JavaScript optimiser under node, which finds that optimiser's
# parser (acorn) only in the folder where Debian keeps its Node modules.
find_path(ORVEX_NODE_MODULES acorn/package.json PATHS /usr/share/nodejs /usr/lib/nodejs
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(ORVEX_NODE_MODULES)
  set_property(TARGET orvex PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=${ORVEX_NODE_MODULES}")
endif()

foreach(script orvex-worker.js orvex.mjs input-channel.mjs orvex-explain-worker.js orvex-explain.mjs)
  configure_file(${PROJECT_SOURCE_DIR}/web/engine/${script} ${CMAKE_BINARY_DIR}/${script} COPYONLY)
endforeach()
