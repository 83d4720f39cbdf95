// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/commandline.h"
#include "app/console.h"
#include "app/startup.h"
#include "mainwindow/mainwindow.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// Qt 6.4's Wayland plugin can hang for good while it disconnects from the compositor at the
// very end: its event thread waits in libwayland for a read of the main thread that never comes,
// and the main thread waits for the event thread. The toolkit runs its post routines just
// before that, when the program's own work, clean-up included, is done and its window is gone;
// on Wayland the process ends there, with the normal exit status.
void endBeforeWaylandDisconnects()
{
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        std::fflush(nullptr);
        std::_Exit(0);
    }
}

} // namespace

int main(int argc, char **argv)
{
    app::connectStandardStreams();
    if (const std::optional<int> status = app::answerCommandLine(argc, argv))
        return *status;
    qAddPostRoutine(endBeforeWaylandDisconnects);
    return app::run(argc, argv,
                    app::Program{mainwindow::definition(), mainwindow::factories(), mainwindow::WindowId,
                                 mainwindow::resolveControls});
}
