// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The display platforms of a Linux desktop: an X server (the default) or a Wayland compositor.

#include "displayplatform.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QScreen>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

namespace app {

namespace {

// The platform the toolkit is asked for: the first of QT_QPA_PLATFORM's choices, else X11.
QString requestedPlatform()
{
    const QString first = qEnvironmentVariable("QT_QPA_PLATFORM").section(QLatin1Char(';'), 0, 0).section(QLatin1Char(':'), 0, 0);
    return first.isEmpty() ? QStringLiteral("xcb") : first;
}

bool isWayland(const QString &platform) { return platform.startsWith(QLatin1String("wayland")); }

} // namespace

QString platformStartFailure()
{
    const QString platform = requestedPlatform();
    if (isWayland(platform)) {
        const QString name = qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? QStringLiteral("wayland-0")
                                                                            : qEnvironmentVariable("WAYLAND_DISPLAY");
        return QStringLiteral("cannot connect to the Wayland display \"%1\"; bigtext needs a graphical display").arg(name);
    }
    if (platform == QLatin1String("xcb")) {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            return QStringLiteral("no X display given (DISPLAY is not set); bigtext needs a graphical display");
        return QStringLiteral("cannot connect to the X display \"%1\"; bigtext needs a graphical display")
            .arg(qEnvironmentVariable("DISPLAY"));
    }
    return QStringLiteral("cannot start the display platform \"%1\"; bigtext needs a graphical display").arg(platform);
}

// Qt's own report of a platform that cannot start reaches the fatal message handler.
QString platformUnavailable() { return {}; }

// On an X server whose visual the toolkit has no image format for (8-bit colour, say) every paint
// of a window fails, and a click on an edit box then crashes in its cursor drawing: such a
// display is refused before any window is shown. Only an X server offers such visuals.
QString displayDrawingProblem()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return {};
    // A native window that is never shown, and a paint into its backing store: the same image
    // the toolkit would paint the real window into, made the same way.
    QWindow probe;
    probe.setSurfaceType(QSurface::RasterSurface);
    probe.resize(1, 1);
    probe.create();
    QBackingStore store(&probe);
    store.resize(QSize(1, 1));
    store.beginPaint(QRegion(0, 0, 1, 1));
    QPaintDevice *device = store.paintDevice();
    const bool paintable = device && device->paintEngine();
    store.endPaint();
    if (paintable)
        return {};
    const QScreen *screen = QGuiApplication::primaryScreen();
    return QStringLiteral("cannot draw on the X display \"%1\" (%2-bit colour); bigtext needs a graphical display in "
                          "true colour of 15 bits or more")
        .arg(qEnvironmentVariable("DISPLAY"))
        .arg(screen ? screen->depth() : 0);
}

void showStartupFailure(const QString &line)
{
    std::fprintf(stderr, "bigtext: %s\n", line.toLocal8Bit().constData());
    std::fflush(nullptr);
}

// Qt 6.4's Wayland plugin can hang for good while it disconnects from the compositor at the
// very end: its event thread waits in libwayland for a read of the main thread that never comes,
// and the main thread waits for the event thread. On Wayland the process ends here instead, with
// the normal exit status: the program's own work, clean-up included, is done.
void atToolkitEnd()
{
    if (isWayland(QGuiApplication::platformName())) {
        std::fflush(nullptr);
        std::_Exit(0);
    }
}

} // namespace app
