# SPDX-FileCopyrightText: 2026 The bigtext developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Cross-building bigtext for 64-bit Windows: the MinGW-w64 toolchain, Qt for Windows built from
# Debian's qt6-base source and kept in a cache, and Wine to run the result. Sourced by
# scripts/package-windows and scripts/test; expects BIGTEXT_ROOT to be the source tree and
# scripts/lib/packages.sh to be sourced.
#
#   bigtext_windows_ensure_packages   installs the cross compilers, Wine, NSIS and the host Qt
#   bigtext_windows_qt                builds Qt for Windows unless the cache has it; sets
#                                     BIGTEXT_WINDOWS_QT to its prefix
#   bigtext_windows_build [TARGET...] configures and builds the windows preset (build/windows/build)
#   bigtext_windows_check_reproducible
#                                     builds the packages again elsewhere and compares the bytes

BIGTEXT_WINDOWS_PACKAGES=(
    g++-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64
    # the host's Qt: its moc, rcc and uic build Qt for Windows and bigtext
    qt6-base-dev qt6-base-dev-tools cmake ninja-build perl python3 dpkg-dev xz-utils
    # running the Windows build, packaging it with Qt's translations, and the font the Windows
    # tests are given
    wine64 wine nsis zip unzip qt6-translations-l10n fonts-dejavu-core fonts-wine
    # the Chinese locale that the tests under Wine make for themselves (localedef)
    locales
)

# What makes a Qt build: the source package's version, the patches, the options and the toolchain.
BIGTEXT_WINDOWS_QT_SOURCE=qt6-base
BIGTEXT_WINDOWS_QT_OPTIONS=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    # Only Core, Gui, Widgets, Test and the platform plugins are built.
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_opengl=OFF -DINPUT_opengl=no
    -DFEATURE_vulkan=OFF -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF
    -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_zstd=OFF
    # No settings: the program keeps nothing between runs, and Qt would otherwise keep the colour
    # dialog's custom colours in the registry.
    -DFEATURE_settings=OFF
    # Debian has no MinGW builds of these: Qt's bundled copies are used.
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF -DFEATURE_system_doubleconversion=OFF
)

bigtext_windows_ensure_packages() {
    bigtext_ensure_packages "${BIGTEXT_WINDOWS_PACKAGES[@]}"
}

bigtext_windows_cache_dir() {
    echo "${BIGTEXT_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/bigtext}"
}

# The host Qt's version, which the source package must match (its tools build the Windows Qt).
bigtext_windows_qt_version() {
    dpkg-query -W -f='${Version}' qt6-base-dev
}

# A key that changes with anything that changes the build.
bigtext_windows_qt_key() {
    {
        bigtext_windows_qt_version
        printf '%s\n' "${BIGTEXT_WINDOWS_QT_OPTIONS[@]}"
        cat "$BIGTEXT_ROOT"/windows/qt-patches/*.patch "$BIGTEXT_ROOT/cmake/toolchains/mingw-w64-x86_64.cmake"
        x86_64-w64-mingw32-g++-posix --version | head -n1
    } | sha256sum | cut -c1-16
}

# Debian's source of the host Qt's version, fetched with apt-get source. The machine's sources
# may list binary packages only: a deb-src entry for the same archive is added when needed.
bigtext_windows_fetch_qt_source() {
    local dir=$1 version
    version=$(bigtext_windows_qt_version)
    mkdir -p "$dir"
    if ! ls "$dir"/${BIGTEXT_WINDOWS_QT_SOURCE}_*.dsc >/dev/null 2>&1; then
        if ! (cd "$dir" && apt-get source --download-only "$BIGTEXT_WINDOWS_QT_SOURCE=$version") >/dev/null 2>&1; then
            bigtext_windows_add_deb_src || return 1
            (cd "$dir" && apt-get source --download-only "$BIGTEXT_WINDOWS_QT_SOURCE=$version") || return 1
        fi
    fi
}

bigtext_windows_add_deb_src() {
    local list=/etc/apt/sources.list.d/bigtext-deb-src.sources
    echo "Adding a deb-src entry for Debian's archive ($list)"
    # The release's own suites, as the binary packages' entries list them.
    local uri=http://deb.debian.org/debian suites
    suites=$(. /etc/os-release && echo "$VERSION_CODENAME $VERSION_CODENAME-updates")
    bigtext_as_root sh -c "cat >'$list'" <<EOF
Types: deb-src
URIs: $uri
Suites: $suites
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    bigtext_as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
}

bigtext_windows_qt() {
    local cache key prefix work jobs=${BIGTEXT_JOBS:-2}
    cache=$(bigtext_windows_cache_dir)
    key=$(bigtext_windows_qt_key)
    prefix=$cache/qt-windows-$(bigtext_windows_qt_version | tr '+~:' '---')-$key
    BIGTEXT_WINDOWS_QT=$prefix
    if [ -f "$prefix/.complete" ]; then
        echo "Qt for Windows: cached in $prefix"
        return 0
    fi
    echo "Qt for Windows: building into $prefix (about half an hour on two cores)"
    local started=$SECONDS
    work=$cache/work-$key
    rm -rf "$work" "$prefix"
    mkdir -p "$work"
    bigtext_windows_fetch_qt_source "$cache/sources" || return 1
    # The source with Debian's own patches (its security fixes among them), then ours.
    dpkg-source --no-check -x "$cache"/sources/${BIGTEXT_WINDOWS_QT_SOURCE}_*.dsc "$work/src" >/dev/null || return 1
    local patch
    for patch in "$BIGTEXT_ROOT"/windows/qt-patches/*.patch; do
        patch -d "$work/src" -p1 --forward --quiet <"$patch" || return 1
    done
    # The toolchain file that Qt records is the build's own copy; bigtext is built with the
    # repository's (see the windows preset), so the installed Qt does not depend on either.
    cp "$BIGTEXT_ROOT/cmake/toolchains/mingw-w64-x86_64.cmake" "$work/mingw-w64-x86_64.cmake"
    cmake -S "$work/src" -B "$work/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$work/mingw-w64-x86_64.cmake" \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DQT_HOST_PATH=/usr \
        -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" \
        "${BIGTEXT_WINDOWS_QT_OPTIONS[@]}" >"$work/configure.log" 2>&1 ||
        { tail -n 40 "$work/configure.log" >&2; return 1; }
    cmake --build "$work/build" --parallel "$jobs" || return 1
    cmake --install "$work/build" --prefix "$prefix" >/dev/null || return 1
    rm -rf "$work"
    touch "$prefix/.complete"
    echo "Qt for Windows: built in $((SECONDS - started)) s"
}

# Configures and builds the windows preset: the program and the tests that need no display, or
# the targets given (windows_packages writes the zip and the installer).
bigtext_windows_build() {
    export BIGTEXT_WINDOWS_QT
    local targets=()
    [ $# -gt 0 ] && targets=(--target "$@")
    (cd "$BIGTEXT_ROOT" &&
        cmake --preset windows >/dev/null &&
        cmake --build --preset windows --parallel "${BIGTEXT_JOBS:-2}" "${targets[@]}")
}

# Builds the Windows packages a second time, from a copy of the source tree in another folder,
# and compares them with the ones in build/windows byte for byte: a user who builds the same
# sources gets the very download that was published.
bigtext_windows_check_reproducible() {
    local copy status=0 f
    copy=$(mktemp -d "${TMPDIR:-/tmp}/bigtext-second-build.XXXXXX")
    # The tracked files as they are in the working tree.
    (cd "$BIGTEXT_ROOT" && git ls-files -z | tar --null -T - -cf -) | tar -xf - -C "$copy"
    export BIGTEXT_WINDOWS_QT
    (cd "$copy" && cmake --preset windows >/dev/null &&
        cmake --build --preset windows --parallel "${BIGTEXT_JOBS:-2}" --target windows_packages >/dev/null) || status=1
    if [ $status -eq 0 ]; then
        for f in "$BIGTEXT_ROOT"/build/windows/bigtext-*-windows-x64.zip "$BIGTEXT_ROOT"/build/windows/bigtext-*-windows-x64-setup.exe; do
            if cmp "$f" "$copy/build/windows/$(basename "$f")"; then
                echo "Reproducible: $(basename "$f") ($(sha256sum "$f" | cut -c1-16)...)"
            else
                echo "error: $(basename "$f") differs when built again in $copy" >&2
                status=1
            fi
        done
    fi
    [ $status -eq 0 ] && rm -rf "$copy"
    return $status
}
