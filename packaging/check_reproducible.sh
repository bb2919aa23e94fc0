#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# check_reproducible.sh FIRST_DIST SECOND_TREE
# Builds the release a second time and compares it with FIRST_DIST, the first build's
# dist/: from a copy of the sources in SECOND_TREE (another folder, its build folders made
# from nothing), later, fourteen hours ahead of UTC and with another umask, so that a path,
# a clock, a time zone or a file mode that reached an archive shows. The copy is what git has
# or would add (committed or not, as the first build saw it) and the page's installed
# libraries. The two SHA256SUMS must be the same; both are printed.
set -euo pipefail
cd "$(dirname "$0")/.."
first=$(realpath "$1")
tree=$(realpath -m "$2")
: "${SOURCE_DATE_EPOCH:?}"

rm -rf "$tree"
mkdir -p "$tree"
# (The checkout is the project's own, whoever owns its folder.)
git -c safe.directory='*' ls-files --cached --others --exclude-standard | while IFS= read -r file; do
    [[ -e $file ]] && printf '%s\0' "$file"
done | tar --create --null --files-from=- | tar --extract --directory="$tree"
if [[ -d web/node_modules ]]; then cp -a web/node_modules "$tree/web/"; fi

started=$(date +%s)
(
    cd "$tree"
    umask 077
    TZ='<+14>-14' "${MAKE:-make}" --no-print-directory dist SOURCE_DATE_EPOCH="$SOURCE_DATE_EPOCH"
)
echo "the second build took $(($(date +%s) - started)) s"

echo "SHA256SUMS of the first build ($first):"
sed 's/^/  /' "$first/SHA256SUMS"
if cmp -s "$first/SHA256SUMS" "$tree/dist/SHA256SUMS"; then
    echo "the second build ($tree/dist) gives the same $(wc -l <"$first/SHA256SUMS") files, byte for byte"
else
    echo "SHA256SUMS of the second build ($tree/dist):"
    sed 's/^/  /' "$tree/dist/SHA256SUMS"
    echo "the two builds differ (diffoscope, where installed, shows where)"
    exit 1
fi
