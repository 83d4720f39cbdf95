// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "displaycheck.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QScreen>
#include <QWindow>

namespace app {

QString displayDrawingProblem()
{
    // Only an X server offers visuals that the toolkit may have no image format for.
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

} // namespace app
