# SPDX-FileCopyrightText: 2026 The bigtext developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Debian packages the project needs, and installing the ones that are missing.
# Sourced by scripts/run and scripts/test.

# To configure and build the program and its tests.
BIGTEXT_BUILD_PACKAGES=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev libpng-dev zlib1g-dev
    libx11-dev libxtst-dev libfontconfig-dev
    qt6-base-private-dev
)
# To run it: the X platform plugin, a CJK font so the Chinese texts are drawn as characters, and
# Qt's translations, so that what Qt draws speaks the user's language.
BIGTEXT_RUN_PACKAGES=(qt6-qpa-plugins fontconfig fonts-wqy-microhei qt6-translations-l10n)
# A virtual X server with a window manager, and the tools that drive and capture it; dbus-x11
# so that the tests see a bus daemon that the program would wrongly autolaunch.
BIGTEXT_DISPLAY_PACKAGES=(xvfb xauth openbox x11-utils xdotool imagemagick dbus-x11
    # the accessibility bus and a client of it, as a screen reader sees the program
    dbus-daemon dbus-bin at-spi2-core python3-gi gir1.2-atspi-2.0
    # the screen reader Orca with its speech server, as a user of it runs the program
    orca speech-dispatcher
    # Chinese input: fcitx5 with pinyin and its Qt 6 frontend
    fcitx5 fcitx5-chinese-addons fcitx5-frontend-qt6
    # a dark desktop: Qt's gtk3 platform theme (GTK's Adwaita dark is built into GTK)
    qt6-gtk-platformtheme)
# To build the Debian package with dpkg-buildpackage and debhelper (debian/control's
# Build-Depends are the build packages above).
BIGTEXT_PACKAGING_PACKAGES=(dpkg-dev debhelper)
# To check the package (lintian, hardening-check from devscripts, the licence tags with reuse)
# and run it as an installed desktop application, on X11 and on a Wayland compositor (weston,
# nested in the virtual X screen) with Qt's Wayland plugin.
BIGTEXT_PACKAGE_TEST_PACKAGES=(lintian devscripts reuse desktop-file-utils appstream libglib2.0-bin weston
    qt6-wayland)

# Runs a command as root: directly when we are root, otherwise through sudo.
bigtext_as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        echo "error: need root (or sudo) for: $*" >&2
        return 1
    fi
}

bigtext_package_installed() {
    [ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null)" = installed ]
}

# Installs those of the given packages that are not installed yet; does nothing when all are.
bigtext_ensure_packages() {
    local missing=() p
    for p in "$@"; do
        bigtext_package_installed "$p" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]}"
    if [ -z "${BIGTEXT_APT_UPDATED:-}" ]; then
        bigtext_as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q || return 1
        BIGTEXT_APT_UPDATED=1
    fi
    bigtext_as_root env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -q --no-install-recommends "${missing[@]}"
}
