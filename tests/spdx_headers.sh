#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# spdx_headers.sh [FILE...]
# Every source file of the project (C++, JavaScript, CMake, shell, CSS, HTML, Makefile)
# starts with its licence's SPDX line in a comment of its language: on the first line, or on
# the second after a "#!" line. Without arguments the files are those git has or would add
# (tracked, and new ones that .gitignore does not leave out), so a new file without the line
# fails before it is committed. Prints each file that lacks it; status 1 if any does.
set -u
cd "$(dirname "$0")/.."
spdx='^(//|#|/\*|<!--) SPDX-License-Identifier: GPL-3\.0-or-later( \*/| -->)?$'
if (($# == 0)); then
    # The checkout is the project's own, whoever owns its folder.
    mapfile -t files < <(git -c safe.directory='*' ls-files --cached --others --exclude-standard | sort -u)
else
    files=("$@")
fi

checked=0
missing=0
for file in "${files[@]}"; do
    [[ -f $file ]] || continue
    first=$(head -n 1 -- "$file" | tr -d '\0')
    case $file in
    *.cpp | *.h | *.js | *.mjs | *.cmake | *.sh | *.css | *.html | CMakeLists.txt | */CMakeLists.txt | Makefile) ;;
    *) [[ $first =~ ^'#!'.*(sh|bash|node)$ ]] || continue ;;
    esac
    checked=$((checked + 1))
    line=$first
    [[ $first == '#!'* ]] && line=$(sed -n 2p -- "$file")
    if ! [[ $line =~ $spdx ]]; then
        echo "$file: no SPDX line (// SPDX-License-Identifier: GPL-3.0-or-later, or #, /* */, <!-- --> as the language needs)"
        missing=$((missing + 1))
    fi
done
echo "SPDX: $checked source files checked, $missing without the line"
((missing == 0))
