#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# require_tools.sh FLAG WHAT PROGRAM...
# Whether the programs a group of tests needs are here (on PATH, or an existing path).
# All there: status 0. One missing: "WHAT skipped" in one line and status 1, or, when the
# environment variable FLAG is set (CI sets it), an error and status 2.
set -u
flag=$1
what=$2
shift 2
for program in "$@"; do
    if ! command -v "$program" >/dev/null 2>&1; then
        if [[ -n ${!flag:-} ]]; then
            echo "$program is missing, and $what are required ($flag is set)" >&2
            exit 2
        fi
        echo "$program is missing: $what are skipped"
        exit 1
    fi
done
exit 0
