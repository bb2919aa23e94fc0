#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# make_archive.sh PLATFORM OUTPUT_FOLDER FILE=NAME...   (an engines' archive)
# make_archive.sh web OUTPUT_FOLDER SITE_FOLDER          (the page's archive)
#
# Writes orvex-VERSION-PLATFORM.tar.gz (linux-*) or .zip (windows-*, web) into OUTPUT_FOLDER:
# one folder of that name holding each FILE as NAME (stripped by $STRIP when it is set), or
# the page as site/ with its hosts' header files, the PLATFORM's README.txt and COPYING.
# VERSION and SOURCE_DATE_EPOCH come from the environment. The same inputs give the same
# bytes: every date is SOURCE_DATE_EPOCH, members are sorted, owned by root, with fixed
# modes, gzip leaves out name and time, zip its extra fields, and times are read in UTC.
set -euo pipefail
: "${VERSION:?}" "${SOURCE_DATE_EPOCH:?}"
export LC_ALL=C TZ=UTC
root=$(cd "$(dirname "$0")/.." && pwd)
platform=$1
mkdir -p "$2"
output=$(cd "$2" && pwd)
shift 2

name=orvex-$VERSION-$platform
stage_root=$PWD/build/dist-stage
stage=$stage_root/$name
rm -rf "$stage"
install -d -m 755 "$stage"

case $platform in
web)
    install -d -m 755 "$stage/site"
    cp -R "$1/." "$stage/site/"
    install -m 644 "$root/packaging/web/_headers" "$root/packaging/web/.htaccess" "$stage/site/"
    install -m 644 "$root/packaging/web/nginx.conf" "$root/web/serve.mjs" "$stage/"
    find "$stage/site" -type d -exec chmod 755 {} +
    find "$stage/site" -type f -exec chmod 644 {} +
    ;;
*)
    for pair in "$@"; do
        install -m 755 "${pair%%=*}" "$stage/${pair#*=}"
        if [[ -n ${STRIP:-} ]]; then
            "$STRIP" --remove-section=.comment --remove-section=.note "$stage/${pair#*=}"
        fi
    done
    ;;
esac

# The texts, with line ends a Windows editor shows as lines in the Windows archives.
text() {
    if [[ $platform == windows-* ]]; then
        sed -e "s/@VERSION@/$VERSION/g" -e 's/$/\r/' "$1"
    else
        sed -e "s/@VERSION@/$VERSION/g" "$1"
    fi >"$2"
    chmod 644 "$2"
}
text "$root/packaging/readme/$platform.txt" "$stage/README.txt"
text "$root/COPYING" "$stage/COPYING"

find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
cd "$stage_root"
case $platform in
linux-*)
    tar --create --sort=name --format=gnu --owner=0 --group=0 --numeric-owner \
        --mtime="@$SOURCE_DATE_EPOCH" "$name" | gzip -9 -n >"$output/$name.tar.gz"
    ;;
*)
    rm -f "$output/$name.zip"
    find "$name" | sort | zip -X -9 -q "$output/$name.zip" -@
    ;;
esac
