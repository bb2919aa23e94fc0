#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints the share of the lines of SOURCE/src that the runs of a coverage build reached, file
# by file and in all, and lists every line not reached in BUILD/unreached.txt. The counts come
# from gcov, which comes with g++: each line of a header counts once, reached when any
# translation unit that includes it ran it.
# usage: coverage_summary.sh BUILD SOURCE
set -eu
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
cd "$build"
# Every object's notes, those of objects that never ran included (gcov counts them as not run).
find . -name '*.gcno' > notes.txt
xargs gcov -t < notes.txt 2>/dev/null | awk -v root="$source/src/" -v unreached="$build/unreached.txt" '
    # A template shows its lines once merged, then once per instantiation between dashed
    # lines; only the merged lines count.
    /^-+$/ { after_dashes = 1; next }
    after_dashes { after_dashes = 0; if ($0 ~ /^[^ ].*:$/) { in_instance = 1; next } in_instance = 0 }
    in_instance { next }
    {
        i = index($0, ":"); count = substr($0, 1, i - 1); rest = substr($0, i + 1)
        j = index(rest, ":"); line = substr(rest, 1, j - 1) + 0; text = substr(rest, j + 1)
        gsub(/ /, "", count)
        if (line == 0) {
            if (text ~ /^Source:/) { file = substr(text, 8); counted = index(file, root) == 1 }
            next
        }
        if (!counted || count == "-") next
        key = file SUBSEP line
        if (!(key in code)) { code[key] = text; lines[file]++ }
        if (count ~ /^[0-9]/ && !(key in reached)) { reached[key] = 1; hits[file]++ }
    }
    END {
        for (key in code) {
            if (key in reached) continue
            split(key, part, SUBSEP)
            print substr(part[1], length(root) + 1) ":" part[2] ":" code[key] | "sort -t: -k1,1 -k2,2n > \"" unreached "\""
        }
        for (file in lines) {
            total += lines[file]; done += hits[file]
            printf "%6.1f%% %5d of %5d  %s\n", 100 * hits[file] / lines[file], hits[file], lines[file], substr(file, length(root) + 1) | "sort -n"
        }
        close("sort -n")
        printf "lines of src/ reached: %d of %d, %.1f%%\n", done, total, 100 * done / total
    }'
