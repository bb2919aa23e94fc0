#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# archives.sh DIST_FOLDER WORK_FOLDER
# The release as shipped. SHA256SUMS must name every file of DIST_FOLDER and match it. Each
# archive is unpacked into an empty folder of WORK_FOLDER and its listing checked: exactly the
# expected files for the engines' archives (owned by root in the tarballs), by rule for the
# web one (web_listing.mjs). Then the engines in them run (engine_checks.sh): natively, the
# exes under wine behind the Windows suites' relay, the ARM64 engine under qemu, the web
# engine under Node. No shipped file may hold the path of the folder it was built in.
#
# From the environment: RELAY64 and RELAY32 (the relays built with the Windows engines),
# WINE64_PREFIX and WINE32_PREFIX (the wine folders, as the Windows suites use them), and
# X86_64_V3=1 where this processor runs x86-64-v3 programs. An archive that is not there, or
# a runner that is missing, is skipped in one line, or fails under the flag that requires
# that system's tests (ORVEX_WINE_REQUIRED, ORVEX_ARM64_REQUIRED, ORVEX_WEB_REQUIRED).
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
dist=$(realpath "$1")
work=$(realpath -m "$2")
version=$(cat "$root/VERSION")
failed=0
fail() {
    echo "FAILED: $*"
    failed=1
}
checks() { "$here/engine_checks.sh" "$@" || failed=1; }
wine_sh=$root/tests/windows/wine.sh

# SHA256SUMS: every archive of the folder, each sum right.
listed=$(awk '{ sub(/^\*/, "", $2); print $2 }' "$dist/SHA256SUMS" | sort)
present=$(cd "$dist" && ls | grep -v '^SHA256SUMS$' | sort)
if [[ $listed == "$present" ]] && (cd "$dist" && sha256sum --quiet --strict --check SHA256SUMS); then
    echo "SHA256SUMS: $(wc -l <"$dist/SHA256SUMS") files, every sum right"
else
    fail "SHA256SUMS does not match the folder (listed: $(echo $listed); present: $(echo $present))"
fi

# unpack NAME SUFFIX: the archive into an empty folder; its top folder's path on stdout.
unpack() {
    local into=$work/$1
    rm -rf "$into"
    mkdir -p "$into"
    case $2 in
    tar.gz) tar -xzf "$dist/$1.tar.gz" -C "$into" ;;
    zip) unzip -q "$dist/$1.zip" -d "$into" ;;
    esac
    echo "$into/$1"
}

# listing NAME SUFFIX FILE...: the archive holds its folder with exactly these files.
listing() {
    local name=$1 suffix=$2
    shift 2
    local expected got
    expected=$(printf '%s\n' "$name/" "${@/#/$name/}" | sort)
    if [[ $suffix == tar.gz ]]; then
        got=$(tar -tzf "$dist/$name.tar.gz" | sort)
        local owners
        owners=$(tar --numeric-owner -tvzf "$dist/$name.tar.gz" | awk '{ print $2 }' | sort -u)
        [[ $owners == 0/0 ]] || fail "$name.tar.gz: members owned by $owners, not by root (0/0)"
    else
        got=$(unzip -Z1 "$dist/$name.zip" | sort)
    fi
    if [[ $got == "$expected" ]]; then
        echo "$name.$suffix: holds exactly $*"
    else
        fail "$name.$suffix holds $(echo $got), not $(echo $expected)"
    fi
}

# no_build_path FILE...: none of the files names the folder the release was built in.
no_build_path() {
    local file
    for file in "$@"; do
        if grep -q -a -F "$root" "$file"; then fail "$(basename "$file") holds the build folder's path $root"; fi
    done
}

# present NAME SUFFIX FLAG: whether the archive is there (else a skip line, or a failure
# when the variable named FLAG is set).
present() {
    [[ -f $dist/$1.$2 ]] && return 0
    if [[ -n ${!3:-} ]]; then
        fail "$1.$2 is missing, and its tests are required ($3 is set)"
    else
        echo "skipped: $1.$2 is not in $dist (this machine did not build it)"
    fi
    return 1
}

# runner FLAG WHAT PROGRAM: whether PROGRAM is here to run WHAT (else skipped or failed).
runner() {
    "$root/tests/require_tools.sh" "$1" "$2" "$3"
    case $? in
    0) return 0 ;;
    2) failed=1 ;;
    esac
    return 1
}

name=orvex-$version-linux-x86-64
always=1
if present "$name" tar.gz always; then
    listing "$name" tar.gz COPYING README.txt orvex-x86-64 orvex-x86-64-v3
    top=$(unpack "$name" tar.gz)
    no_build_path "$top/orvex-x86-64" "$top/orvex-x86-64-v3"
    checks "linux x86-64" "$top/orvex-x86-64"
    if [[ -n ${X86_64_V3:-} ]]; then
        checks "linux x86-64-v3" "$top/orvex-x86-64-v3"
    else
        echo "skipped: the x86-64-v3 engine's run (this processor is not x86-64-v3)"
    fi
fi

name=orvex-$version-linux-arm64
if present "$name" tar.gz ORVEX_ARM64_REQUIRED; then
    listing "$name" tar.gz COPYING README.txt orvex-arm64
    top=$(unpack "$name" tar.gz)
    no_build_path "$top/orvex-arm64"
    if runner ORVEX_ARM64_REQUIRED "the ARM64 archive's runs" qemu-aarch64-static; then
        checks "linux arm64 (qemu)" qemu-aarch64-static "$top/orvex-arm64"
    fi
fi

name=orvex-$version-windows-x86-64
if present "$name" zip ORVEX_WINE_REQUIRED; then
    listing "$name" zip COPYING README.txt orvex-x86-64.exe orvex-x86-64-v3.exe
    top=$(unpack "$name" zip)
    no_build_path "$top/orvex-x86-64.exe" "$top/orvex-x86-64-v3.exe"
    exes=(orvex-x86-64.exe)
    if [[ -n ${X86_64_V3:-} ]]; then
        exes+=(orvex-x86-64-v3.exe)
    else
        echo "skipped: the x86-64-v3 exe's run (this processor is not x86-64-v3)"
    fi
    for exe in "${exes[@]}"; do
        "$wine_sh" with-server "$WINE64_PREFIX" "$here/engine_checks.sh" "windows $exe (wine)" \
            "$wine_sh" run "$WINE64_PREFIX" "$RELAY64" "$top/$exe" || failed=1
    done
fi

name=orvex-$version-windows-x86
if present "$name" zip ORVEX_WINE_REQUIRED; then
    listing "$name" zip COPYING README.txt orvex-x86.exe
    top=$(unpack "$name" zip)
    no_build_path "$top/orvex-x86.exe"
    # wine.sh says in one line when this machine runs no 32-bit program.
    "$wine_sh" --win32 with-server "$WINE32_PREFIX" "$here/engine_checks.sh" "windows orvex-x86.exe (wine)" \
        "$wine_sh" --win32 run "$WINE32_PREFIX" "$RELAY32" "$top/orvex-x86.exe" || failed=1
fi

name=orvex-$version-web
if present "$name" zip ORVEX_WEB_REQUIRED; then
    top=$(unpack "$name" zip)
    if runner ORVEX_WEB_REQUIRED "the web archive's checks" node; then
        node "$here/web_listing.mjs" "$top" || failed=1
        no_build_path $(find "$top/site" -type f)
        checks "web (node)" node "$top/site/orvex.mjs"
    fi
fi

exit $failed
