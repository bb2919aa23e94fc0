# SPDX-License-Identifier: GPL-3.0-or-later
# Fails the build when a file of the engine includes a header of a layer above its own.
# Run as a script: cmake -DSOURCE_DIR=<project> -DLAYERS="ground;board;..." -DSTAMP=<file> -P
# The layers are listed lowest first; a file in src/<layer>/ may include headers of its own
# layer and of the layers before it, and nothing else of src/.
cmake_minimum_required(VERSION 3.20)

set(failures "")
list(LENGTH LAYERS layer_count)
foreach(rank RANGE 0 ${layer_count})
  if(rank EQUAL layer_count)
    break()
  endif()
  list(GET LAYERS ${rank} layer)
  list(SUBLIST LAYERS 0 ${rank} below)
  file(GLOB files "${SOURCE_DIR}/src/${layer}/*.h" "${SOURCE_DIR}/src/${layer}/*.cpp")
  foreach(path IN LISTS files)
    file(RELATIVE_PATH file "${SOURCE_DIR}" "${path}")
    file(STRINGS "${path}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" header "${line}")
      string(REGEX MATCH "^[^/]*" used "${header}")
      if(header MATCHES "\\.\\.")
        string(APPEND failures "\n  ${file}: includes \"${header}\": name headers from src/, without \"..\"")
      elseif(used STREQUAL layer OR used IN_LIST below)
        # allowed
      elseif(used IN_LIST LAYERS)
        set(allowed "${layer}/")
        foreach(lower IN LISTS below)
          string(APPEND allowed ", ${lower}/")
        endforeach()
        string(APPEND failures "\n  ${file}: includes \"${header}\", but ${layer}/ may use only ${allowed}")
      else()
        string(APPEND failures "\n  ${file}: includes \"${header}\", which is in no layer")
      endif()
    endforeach()
  endforeach()
endforeach()

if(NOT failures STREQUAL "")
  list(JOIN LAYERS " < " order)
  message(FATAL_ERROR "Includes must look down the layers (${order}):${failures}")
endif()
file(TOUCH "${STAMP}")
