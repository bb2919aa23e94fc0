#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# make_deb.sh ENGINE OUTPUT_FOLDER
# Writes orvex_VERSION_amd64.deb into OUTPUT_FOLDER with dpkg-deb, laid out as Debian lays
# out a game: the engine (stripped) as /usr/games/orvex, the manual page orvex(6), and in
# /usr/share/doc/orvex the copyright file, the changelog and the README. Depends is what
# dpkg-shlibdeps finds the engine linked against. VERSION, SOURCE_DATE_EPOCH and MAINTAINER
# come from the environment; the same inputs give the same bytes.
set -euo pipefail
: "${VERSION:?}" "${SOURCE_DATE_EPOCH:?}" "${MAINTAINER:?}"
export LC_ALL=C TZ=UTC
root=$(cd "$(dirname "$0")/.." && pwd)
engine=$1
mkdir -p "$2"
output=$(cd "$2" && pwd)

work=$PWD/build/deb-stage
stage=$work/orvex
rm -rf "$work"
install -d -m 755 "$stage/DEBIAN" "$stage/usr/games" "$stage/usr/share/man/man6" "$stage/usr/share/doc/orvex"

install -m 755 "$engine" "$stage/usr/games/orvex"
strip --remove-section=.comment --remove-section=.note "$stage/usr/games/orvex"

# The templates' fields; dates are the last commit's.
day=$(date -u -d "@$SOURCE_DATE_EPOCH" +%Y-%m-%d)
year=${day%%-*}
stamp=$(date -u -R -d "@$SOURCE_DATE_EPOCH")
fill() {
    sed -e "s/@VERSION@/$VERSION/g" -e "s/@MAINTAINER@/$MAINTAINER/g" -e "s/@DATE@/$day/g" \
        -e "s/@YEAR@/$year/g" -e "s/@DATE_RFC2822@/$stamp/g" "$@"
}
fill "$root/packaging/debian/orvex.6" | gzip -9 -n >"$stage/usr/share/man/man6/orvex.6.gz"
fill "$root/packaging/debian/changelog" | gzip -9 -n >"$stage/usr/share/doc/orvex/changelog.gz"
gzip -9 -n <"$root/README.md" >"$stage/usr/share/doc/orvex/README.md.gz"
fill "$root/packaging/debian/copyright" >"$stage/usr/share/doc/orvex/copyright"

# dpkg-shlibdeps reads the package's name from a debian/control of a source tree.
install -d "$work/source/debian"
printf 'Source: orvex\n\nPackage: orvex\nArchitecture: any\n' >"$work/source/debian/control"
depends=$(cd "$work/source" && dpkg-shlibdeps -O -e"$stage/usr/games/orvex" | sed -n 's/^shlibs:Depends=//p')
# As dpkg-gencontrol counts it: each file's size in KiB, rounded up, and one per folder.
installed_size=$(find "$stage" -path "$stage/DEBIAN" -prune -o -mindepth 1 -printf '%y %s\n' |
    awk '$1 == "f" { sum += int(($2 + 1023) / 1024) } $1 == "d" { sum += 1 } END { print sum }')
fill -e "s/@INSTALLED_SIZE@/$installed_size/" -e "s/@DEPENDS@/$depends/" "$root/packaging/debian/control" \
    >"$stage/DEBIAN/control"
(cd "$stage" && find usr -type f | sort | xargs md5sum) >"$stage/DEBIAN/md5sums"

find "$stage" -type f -exec chmod go+r,go-w {} +
find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
dpkg-deb --root-owner-group -Zxz --build "$stage" "$output/orvex_${VERSION}_amd64.deb" >/dev/null
