#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# deb.sh PACKAGE.deb WORK_FOLDER
# The Debian package as a user meets it. lintian must report no error and no warning. Then
# dpkg installs it into a scratch root (dpkg --root: a folder with a dpkg database of its
# own, so the machine's system is never changed, even by a test that fails half way); that
# database starts with the packages the engine depends on as this machine has them, so the
# dependencies are checked against what is really here. The installed engine's bench must
# print the signature; dpkg --purge must then remove the package and leave the folder
# exactly as it was before. Needs root (as dpkg does); prints one line per check.
set -u
package=$(realpath "$1")
work=$(realpath -m "$2")
failed=0
fail() {
    echo "deb: $* FAILED"
    failed=1
}

echo "deb: lintian $(basename "$package"):"
lintian --fail-on error,warning "$package" 2>&1 | grep -v '^running with root privileges' | sed 's/^/  /'
if [[ ${PIPESTATUS[0]} == 0 ]]; then
    echo "deb: lintian reports no error and no warning"
else
    fail "lintian"
fi

root=$work/root
rm -rf "$work"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/log"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
# The packages the engine depends on, as this machine has them installed.
for name in $(dpkg-deb --field "$package" Depends | sed -e 's/([^)]*)//g' -e 's/[,|]/ /g'); do
    dpkg-query --showformat '${binary:Package} ${Architecture}\n' --show "$name" 2>/dev/null |
        while read -r installed architecture; do
            [[ $architecture == amd64 || $architecture == all ]] || continue
            { dpkg-query --status "$installed" && echo; } >>"$root/var/lib/dpkg/status"
            touch "$root/var/lib/dpkg/info/$installed.list"
        done
done
dpkg_root() { dpkg --root="$root" --log="$work/dpkg.log" "$@"; }
# Everything outside dpkg's own database, with modes.
contents() { (cd "$root" && find . -path ./var/lib/dpkg -prune -o -printf '%M %p\n' | sort); }
contents >"$work/before"

if dpkg_root --install "$package" >"$work/install.log" 2>&1; then
    echo "deb: dpkg --install into $root"
    files=$(dpkg-query --root="$root" --listfiles orvex | sort | tr '\n' ' ')
    for wanted in /usr/games/orvex /usr/share/man/man6/orvex.6.gz /usr/share/doc/orvex/copyright \
        /usr/share/doc/orvex/changelog.gz /usr/share/doc/orvex/README.md.gz; do
        [[ " $files " == *" $wanted "* && -f $root$wanted ]] || fail "the installed $wanted"
    done
    bench=$("$root/usr/games/orvex" bench </dev/null 2>&1)
    if [[ $? == 0 && $bench == *$'\nNodes searched: 5863873\n'* ]]; then
        echo "deb: the installed /usr/games/orvex bench prints Nodes searched: 5863873"
    else
        fail "the installed engine's bench ($(tail -n 1 <<<"$bench"))"
    fi
else
    cat "$work/install.log"
    fail "dpkg --install"
fi

if dpkg_root --purge orvex >"$work/purge.log" 2>&1; then
    echo "deb: dpkg --purge"
else
    cat "$work/purge.log"
    fail "dpkg --purge"
fi
contents >"$work/after"
if dpkg-query --root="$root" --show orvex >/dev/null 2>&1 || ls "$root/var/lib/dpkg/info" | grep -q '^orvex\.'; then
    fail "forgetting the package"
fi
if diff "$work/before" "$work/after" >"$work/left"; then
    echo "deb: nothing of the package is left"
else
    fail "removing every file ($(grep -c '^>' "$work/left") left: $(grep '^>' "$work/left" | head -n 3 | tr '\n' ' '))"
fi
exit $failed
