#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The bigtext developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Checks the Debian packages that dpkg-buildpackage built, and the sources they came from:
#   - there is the program's package and its debug-symbol package;
#   - lintian reports no errors and no warnings (its other findings are shown);
#   - the program, the metainfo's newest release and the package have one version;
#   - hardening-check finds every protection in the program (control-flow enforcement aside);
#   - every file of the sources carries its copyright and licence (reuse lint);
#   - the desktop entry passes desktop-file-validate without a word, the AppStream metainfo
#     passes appstreamcli validate --no-net, alone and with the desktop entry it launches;
#   - the application id names the desktop entry, the metainfo component, its launchable, the
#     entry's icon and the icon files, and each icon has the size its folder says;
#   - the package holds exactly what cmake --install installs, plus the copyright and changelog
#     every Debian package carries;
#   - Depends names the shared libraries, the X11 platform plugin and a CJK font; Recommends the
#     Wayland plugin.
#
#   check-package.sh PACKAGE_DIR BUILD_DIR APP_ID SOURCE_DIR
set -uo pipefail

package_dir=$1
build_dir=$2
app_id=$3
source_dir=$4

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

debs=("$package_dir"/bigtext_*.deb)
dbgsyms=("$package_dir"/bigtext-dbgsym_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    echo "FAIL: expected one package in $package_dir, found: ${debs[*]}" >&2
    exit 1
fi
deb=${debs[0]}
echo "Checking $deb"
[ ${#dbgsyms[@]} -eq 1 ] && [ -f "${dbgsyms[0]}" ] ||
    fail "expected one debug-symbol package in $package_dir, found: ${dbgsyms[*]}"

work=$(mktemp -d "${TMPDIR:-/tmp}/bigtext-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

# lintian
if ! lintian --fail-on error,warning --display-info "$deb" "${dbgsyms[@]}" >"$work/lintian" 2>"$work/lintian.err"; then
    fail "lintian reports errors or warnings (or did not run): $(cat "$work/lintian" "$work/lintian.err")"
fi
if [ -s "$work/lintian" ]; then
    echo "lintian says:"
    sed 's/^/    /' "$work/lintian"
else
    echo "lintian: no findings"
fi

# The files, as the package would put them in place.
root=$work/root
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb cannot unpack the package"
desktop_entry=$root/usr/share/applications/$app_id.desktop
metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml

if [ -f "$desktop_entry" ]; then
    out=$(desktop-file-validate "$desktop_entry" 2>&1)
    [ -z "$out" ] || fail "desktop-file-validate: $out"
else
    fail "no desktop entry $desktop_entry"
fi
if [ -f "$metainfo" ]; then
    appstreamcli validate --no-net "$metainfo" >"$work/appstream" 2>&1 ||
        fail "appstreamcli validate --no-net: $(cat "$work/appstream")"
    # The metainfo together with the desktop entry it launches.
    appstreamcli validate-tree --no-net "$root" >"$work/appstream-tree" 2>&1 ||
        fail "appstreamcli validate-tree --no-net: $(cat "$work/appstream-tree")"
else
    fail "no metainfo $metainfo"
fi

# One version: the package's (from debian/changelog) is what the program and the metainfo's newest
# release say.
version=$(dpkg-deb -f "$deb" Version)
[ "$("$root/usr/bin/bigtext" --version 2>&1)" = "bigtext $version" ] ||
    fail "bigtext --version says '$("$root/usr/bin/bigtext" --version 2>&1)', the package is $version"
newest_release=$(grep -o -m1 '<release version="[^"]*"' "$metainfo" 2>/dev/null | sed 's/.*="//; s/"$//')
[ "$newest_release" = "$version" ] || fail "the metainfo's newest release is '$newest_release', the package is $version"

# Hardening: hardening-check exits non-zero on any "no". Control-flow enforcement is the one line
# left out: the linker marks a program for it only when every object in it is marked, and Debian
# 12's C library start files (crt1.o, crti.o) are not, so no program built on it is. The
# program's own objects are compiled for it all the same.
if [ -f "$root/usr/bin/bigtext" ]; then
    hardening-check --nocfprotection "$root/usr/bin/bigtext" >"$work/hardening" 2>&1 ||
        fail "hardening-check: $(cat "$work/hardening")"
    sed 's/^/    /' "$work/hardening"
else
    fail "no program /usr/bin/bigtext in the package"
fi

# The licence tags of every source file.
(cd "$source_dir" && reuse lint) >"$work/reuse" 2>&1 || fail "reuse lint: $(cat "$work/reuse")"

# One id everywhere.
entry_value() { sed -n "s/^$1=//p" "$desktop_entry" 2>/dev/null | head -n1; }
[ "$(entry_value Icon)" = "$app_id" ] || fail "the desktop entry's Icon is '$(entry_value Icon)', not $app_id"
[ "$(entry_value Exec)" = bigtext ] || fail "the desktop entry's Exec is '$(entry_value Exec)'"
grep -q "<id>$app_id</id>" "$metainfo" 2>/dev/null || fail "the metainfo's component id is not $app_id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" 2>/dev/null ||
    fail "the metainfo does not launch $app_id.desktop"
for size in 16 32 48 64 128 256; do
    icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png
    if [ ! -f "$icon" ]; then
        fail "no ${size}-pixel icon $icon"
    elif ! file "$icon" | grep -q "PNG image data, $size x $size, 8-bit/color RGBA"; then
        fail "the ${size}-pixel icon is $(file -b "$icon")"
    fi
done

# Exactly the installed files (and the two files every Debian package has).
DESTDIR=$work/installed cmake --install "$build_dir" --prefix /usr >/dev/null ||
    fail "cmake --install failed"
(cd "$work/installed" && find . ! -type d | sed 's|^\.||' | sort) >"$work/expected"
printf '%s\n' /usr/share/doc/bigtext/changelog.gz /usr/share/doc/bigtext/copyright >>"$work/expected"
sort -o "$work/expected" "$work/expected"
(cd "$root" && find . ! -type d | sed 's|^\.||' | sort) >"$work/packaged"
if ! diff -u "$work/expected" "$work/packaged" >"$work/files.diff"; then
    fail "the package's files differ from the installed files (- installed, + packaged):"
    cat "$work/files.diff" >&2
fi
for f in /usr/bin/bigtext /usr/share/man/man1/bigtext.1.gz "/usr/share/applications/$app_id.desktop" \
    "/usr/share/metainfo/$app_id.metainfo.xml"; do
    grep -qx "$f" "$work/expected" || fail "cmake --install does not install $f"
done

# Relationships.
depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "Depends: $depends"
echo "Recommends: $recommends"
for p in libqt6widgets6 libqt6gui6 libqt6core6 libpng16-16 libfontconfig1 qt6-qpa-plugins fonts-wqy-microhei; do
    grep -qE "(^|[ ,|])$p( |,|$)" <<<"$depends" || fail "Depends lacks $p"
done
grep -qE "(^|[ ,])qt6-wayland( |,|$)" <<<"$recommends" || fail "Recommends lacks qt6-wayland"

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "The package passed all checks."
