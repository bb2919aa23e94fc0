#!/bin/bash
# Windows programs under wine for the tests, in a wine folder ("prefix") of their own:
#
#   wine.sh run PREFIX PROGRAM.exe [ARGUMENTS...]
#       runs one program, its standard streams those of this script.
#   wine.sh with-server PREFIX COMMAND [ARGUMENTS...]
#       runs COMMAND while one wine server stays up for PREFIX, so that the programs COMMAND
#       starts through "run" start in a tenth of a second instead of seconds. The prefix is
#       made first, quietly, so that wine's first-run messages reach no test's output. When
#       wine cannot start a program here, says so in one line and runs nothing (status 0),
#       unless ORVEX_WINE_REQUIRED is set (then status 1).
#
# The 64-bit loader is called by its own path: /usr/bin/wine picks a 32-bit loader once one
# is installed, and this machine kind may not run 32-bit code at all.
set -u
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver64

mode=${1:-}
prefix=${2:-}
if [[ -z $mode || $prefix != /* || $# -lt 3 ]]; then
    echo "usage: wine.sh run|with-server /ABSOLUTE/PREFIX PROGRAM [ARGUMENTS...]" >&2
    exit 2
fi
shift 2

export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=-all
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
    # A server already up for the prefix would make "-p" a no-op; it ends and is awaited.
    "$WINESERVER" -k >/dev/null 2>&1
    "$WINESERVER" -w >/dev/null 2>&1
    if [[ ! -d $prefix/drive_c ]]; then
        timeout 300 "$WINE" wineboot --init </dev/null >/dev/null 2>&1
        "$WINESERVER" -w >/dev/null 2>&1
    fi
    # The server and the services it starts hold no descriptor of the tests': a test reading
    # a program's output to its end would wait for them too.
    "$WINESERVER" -p </dev/null >/dev/null 2>&1 || skip "the wine server does not start"
    trap '"$WINESERVER" -k >/dev/null 2>&1' EXIT
    status=$(timeout 120 "$WINE" cmd.exe /c exit 7 </dev/null >/dev/null 2>&1; echo $?)
    [[ $status == 7 ]] || skip "a test program ended with status $status"
    "$@"
    ;;
*)
    echo "wine.sh: unknown mode $mode" >&2
    exit 2
    ;;
esac
