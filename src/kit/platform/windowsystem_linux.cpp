// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

// On Linux the window system follows the Qt platform plugin in use: X11 through xcb (XWayland
// included), a Wayland compositor, or none of its own (offscreen).

#include "windowsystem_linux.h"

#include <QGuiApplication>

namespace kit {

WindowSystem &WindowSystem::current()
{
    static const std::unique_ptr<WindowSystem> system = [] () -> std::unique_ptr<WindowSystem> {
        const QString platform = QGuiApplication::platformName();
        if (platform == QLatin1String("xcb"))
            return makeX11WindowSystem();
        if (platform.startsWith(QLatin1String("wayland")))
            return makeWaylandWindowSystem();
        return std::make_unique<WindowSystem>();
    }();
    return *system;
}

} // namespace kit
