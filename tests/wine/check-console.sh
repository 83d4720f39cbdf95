#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The bigtext developers
# SPDX-License-Identifier: GPL-3.0-or-later

# bigtext.exe started from a command prompt in a console, as a Windows user types it: the program
# has no console of its own (graphical subsystem) and no standard streams, so it attaches to the
# prompt's console and writes its answer there, in UTF-8 whatever the console's code page, and
# gives the console its code page back. The console is Wine's, on a terminal of its own (script
# gives it one).
#
#   check-console.sh BIGTEXT.exe
#
# Needs BIGTEXT_WINE_PREFIX, as tests/wine/wine-run does.
set -euo pipefail

exe=$1
here=$(cd "$(dirname "$0")" && pwd)
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The prompt runs the program, then says which code page the console has afterwards; a console
# set to another code page (850) than UTF-8 shows that it is given back. What the console draws
# on the terminal comes with the terminal's control sequences, which are taken out; it moves the
# cursor over a blank rather than writing it.
cd "$(dirname "$exe")"
name=$(basename "$exe")
for args in --version --help; do
    out=$(TERM=dumb script -qec "'$here/wine-run' cmd /c 'chcp 850 >nul & $name $args & chcp'" /dev/null </dev/null |
        sed -e 's/\x1b\[[0-9]*C/ /g' -e 's/\x1b\[[0-9;?]*[A-Za-z]//g' | tr -d '\r')
    case $args in
    --version) grep -qx 'bigtext [0-9.]*' <<<"$out" || fail "--version in a console printed: $out" ;;
    --help) grep -q '^Usage: bigtext \[--help | --version\]$' <<<"$out" || fail "--help in a console printed: $out" ;;
    esac
    grep -q 'page: 850' <<<"$out" || fail "the console's code page was not given back: $out"
done
echo "PASS: --version and --help reach the prompt's console"
