#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Windows programs under wine for the tests, in a wine folder ("prefix") of their own:
#
#   wine.sh [--win32] run PREFIX PROGRAM.exe [ARGUMENTS...]
#       runs one program, its standard streams those of this script.
#   wine.sh [--win32] with-server PREFIX COMMAND [ARGUMENTS...]
#       runs COMMAND while one wine server stays up for PREFIX, so that the programs COMMAND
#       starts through "run" start in a tenth of a second instead of seconds. The prefix is
#       made first, quietly, so that wine's first-run messages reach no test's output. When
#       wine cannot start a program here, says so in one line and runs nothing (status 0),
#       unless ORVEX_WINE_REQUIRED is set (then status 1).
#
# The 64-bit loader is called by its own path: /usr/bin/wine picks a 32-bit loader once one
# is installed, and a machine may not run 32-bit code at all. With --win32 the programs are
# 32-bit ones, run by the 32-bit loader (Debian's wine32:i386) in a 32-bit prefix, as on a
# 32-bit Windows; the 64-bit server serves that prefix too (Debian's own wrapper picks it).
set -u
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver64
arch=win64
if [[ ${1:-} == --win32 ]]; then
    WINE=/usr/lib/wine/wine
    arch=win32
    shift
fi

mode=${1:-}
prefix=${2:-}
if [[ -z $mode || $prefix != /* || $# -lt 3 ]]; then
    echo "usage: wine.sh [--win32] run|with-server /ABSOLUTE/PREFIX PROGRAM [ARGUMENTS...]" >&2
    exit 2
fi
shift 2

export WINEPREFIX=$prefix WINEARCH=$arch WINEDEBUG=-all
# No .NET or browser engine is wanted, nor menu entries for the programs run.
export WINEDLLOVERRIDES="mscoree,mshtml=,winemenubuilder.exe="
unset DISPLAY WAYLAND_DISPLAY

case $mode in
run)
    exec "$WINE" "$@"
    ;;
with-server)
    skip() {
        if [[ -n ${ORVEX_WINE_REQUIRED:-} ]]; then
            echo "wine cannot start a program here ($1), and the Windows tests are required" >&2
            exit 1
        fi
        echo "wine cannot start a program here ($1): the Windows tests are skipped"
        exit 0
    }
    [[ -x $WINE && -x $WINESERVER ]] || skip "$WINE or $WINESERVER is missing"
    # A kernel built or started without 32-bit support (ia32_emulation=off, as on some virtual
    # machines) runs no 32-bit program, wine's loader included. No package mends that, so it
    # is a skip even where wine is required, in one line that says so.
    if [[ $arch == win32 ]]; then
        refusal=$("$WINE" --version 2>&1 >/dev/null)
        if [[ $? -eq 126 && $refusal == *"Exec format error"* ]]; then
            echo "this machine's kernel runs no 32-bit program (wine's 32-bit loader: Exec format error): the 32-bit Windows tests are skipped"
            exit 0
        fi
    fi
    # A server already up for the prefix would make "-p" a no-op; it ends and is awaited.
    "$WINESERVER" -k >/dev/null 2>&1
    "$WINESERVER" -w >/dev/null 2>&1
    make_prefix() {
        timeout 300 "$WINE" wineboot --init </dev/null >/dev/null 2>&1
        "$WINESERVER" -w >/dev/null 2>&1
    }
    # The server and the services it starts hold no descriptor of the tests': a test reading
    # a program's output to its end would wait for them too.
    start_server() {
        "$WINESERVER" -p </dev/null >/dev/null 2>&1 || skip "the wine server does not start"
    }
    first_program() { timeout 120 "$WINE" cmd.exe /c exit 7 </dev/null >/dev/null 2>&1; echo $?; }
    made_now=
    if [[ ! -d $prefix/drive_c ]]; then
        make_prefix
        made_now=1
    fi
    start_server
    trap '"$WINESERVER" -k >/dev/null 2>&1' EXIT
    status=$(first_program)
    # A prefix made before wine's 32-bit half was installed cannot load 32-bit programs
    # (kernel32.dll fails to load): one that fails is made once more before the tests give up.
    if [[ $status != 7 && -z $made_now && -f $prefix/system.reg ]]; then
        "$WINESERVER" -k >/dev/null 2>&1
        "$WINESERVER" -w >/dev/null 2>&1
        rm -rf -- "$prefix"
        make_prefix
        start_server
        status=$(first_program)
    fi
    [[ $status == 7 ]] || skip "a test program ended with status $status"
    "$@"
    ;;
*)
    echo "wine.sh: unknown mode $mode" >&2
    exit 2
    ;;
esac
