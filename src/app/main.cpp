// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/commandline.h"
#include "app/console.h"
#include "app/displayplatform.h"
#include "app/startup.h"
#include "mainwindow/mainwindow.h"

#include <QCoreApplication>

// A command line the program answers on its own ends the process with that status before the
// toolkit starts.
int main(int argc, char **argv)
{
    app::connectStandardStreams();
    if (const std::optional<int> status = app::answerCommandLine(argc, argv))
        return *status;
    // atToolkitEnd runs as the application object is torn down, after the program's own work is
    // done.
    qAddPostRoutine(app::atToolkitEnd);
    return app::run(argc, argv,
                    app::Program{mainwindow::definition(), mainwindow::factories(), mainwindow::WindowId,
                                 mainwindow::resolveControls});
}
