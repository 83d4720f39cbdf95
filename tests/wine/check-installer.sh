#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The bigtext developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The Windows installer in a fresh Wine prefix, as a user meets it: a silent installation for the
# current user puts the program, its uninstaller and a Start-menu shortcut in place and an entry
# in Apps & features; the installed program does the typical run (the end-to-end test given);
# the silent uninstallation leaves no file, shortcut or registry key behind.
#
#   check-installer.sh SETUP.exe TYPICAL-RUN-TEST PREFIX APP-ID
#
# Needs DISPLAY on an X server with a window manager, like the other end-to-end tests.
set -euo pipefail

setup=$1 typical_run=$2 prefix=$3 app_id=$4
here=$(cd "$(dirname "$0")" && pwd)
run() { "$here/wine-run" "$@"; }
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

export BIGTEXT_WINE_PREFIX=$prefix
rm -rf "$prefix" "$prefix.lock"
run --prepare
trap 'run --stop' EXIT

uninstall_key="HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$app_id"

# What the prefix holds: its files, and the keys of the current user's registry.
files() { (cd "$prefix/drive_c" && find . | LC_ALL=C sort); }
keys() {
    local dump=$prefix/drive_c/bigtext-keys.reg
    run reg export 'HKCU\Software' 'C:\bigtext-keys.reg' /y >/dev/null 2>&1
    # Wine's own keys (its display driver's system parameters, say) are not the installer's.
    iconv -f UTF-16 -t UTF-8 "$dump" | tr -d '\r' | grep '^\[' | grep -v '^\[HKEY_CURRENT_USER\\Software\\Wine\\' | LC_ALL=C sort
    rm -f "$dump"
}

# bigtext_wait_for: polls a command until it succeeds, for at most $1 seconds.
source "$here/../../scripts/lib/display.sh"

files >"$prefix.files-before"
keys >"$prefix.keys-before"

echo "Installing silently: $setup"
run "$setup" /S || fail "the installer ended with status $?"

program=$(find "$prefix/drive_c/users" -path '*/AppData/Local/Programs/bigtext/bigtext.exe' | head -n1)
[ -n "$program" ] || fail "no bigtext.exe under %LOCALAPPDATA%\\Programs\\bigtext"
dir=$(dirname "$program")
[ -f "$dir/uninstall.exe" ] || fail "no uninstaller in $dir"
[ -f "$dir/platforms/qwindows.dll" ] || fail "no platform plugin in $dir"
ls "$prefix"/drive_c/users/*/AppData/Roaming/Microsoft/Windows/"Start Menu"/Programs/bigtext.lnk >/dev/null 2>&1 ||
    fail "no Start-menu shortcut"

entry=$(run reg query "$uninstall_key" 2>/dev/null | tr -d '\r') || fail "no entry in Apps & features ($uninstall_key)"
for value in DisplayName DisplayVersion Publisher DisplayIcon EstimatedSize UninstallString; do
    grep -q "^ *$value " <<<"$entry" || fail "the Apps & features entry has no $value: $entry"
done
grep -q '^ *DisplayName  *REG_SZ  *bigtext$' <<<"$entry" || fail "wrong DisplayName: $entry"
echo "Installed in $dir, with its shortcut and its Apps & features entry"

echo "The typical run of the installed program"
BIGTEXT_E2E_PROGRAM=$program BIGTEXT_E2E_LAUNCHER=$here/wine-run "$typical_run" || fail "the typical run failed"

echo "Uninstalling silently"
uninstaller=$(grep "^ *UninstallString " <<<"$entry" | grep -o '"[^"]*uninstall.exe"' | head -n1 | tr -d '"')
# The uninstaller hands its work to a copy of itself and returns at once; it is done when the
# folder is gone.
run "$uninstaller" /S || fail "the uninstaller ended with status $?"
bigtext_wait_for 60 test ! -e "$dir" || fail "$dir is still there after the uninstallation"
# The copy's own end (in this prefix: other tests may run uninstallers of their own), before
# the prefix is looked at.
uninstaller_runs() {
    local pid
    for pid in $(pgrep -f 'Un(_A)?\.exe'); do
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$prefix" && return 0
    done
    return 1
}
bigtext_wait_for 60 eval '! uninstaller_runs' || fail "the uninstaller did not end"

# The uninstaller runs from a copy of itself in the temporary folder, which Windows deletes at
# the next start (the copy cannot delete itself): the prefix is restarted as Windows would be.
run wineboot --restart </dev/null >/dev/null 2>&1 || fail "the restart failed"
files >"$prefix.files-after"
keys >"$prefix.keys-after"
# NSIS marks its temporary folder for deletion too, but Wine's restart leaves that (empty) folder.
left=$(LC_ALL=C comm -13 "$prefix.files-before" "$prefix.files-after" | grep -v '^\./users/[^/]*/Temp/~nsu[0-9]*\.tmp$' || true)
[ -z "$left" ] || fail "files left behind: $left"
left=$(LC_ALL=C comm -13 "$prefix.keys-before" "$prefix.keys-after")
[ -z "$left" ] || fail "registry keys left behind: $left"
echo "PASS: installed, ran and uninstalled without a trace"
