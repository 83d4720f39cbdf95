// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Windows, where the display platform is Qt's Windows plugin beside the program.

#include "displayplatform.h"

#include <cstdio>

#include <windows.h>

namespace app {

QString platformStartFailure()
{
    const QString requested = qEnvironmentVariable("QT_QPA_PLATFORM").section(QLatin1Char(';'), 0, 0).section(QLatin1Char(':'), 0, 0);
    if (!requested.isEmpty() && requested != QLatin1String("windows"))
        return QStringLiteral("cannot start the display platform \"%1\"; bigtext needs a graphical display").arg(requested);
    return QStringLiteral("cannot start Qt's Windows platform plugin, platforms\\qwindows.dll in bigtext's folder: "
                          "it is missing or damaged. Unpack or install bigtext again.");
}

// Windows draws every window the toolkit can make.
QString displayDrawingProblem() { return {}; }

// A program of the graphical subsystem has no console of its own: a user who started it from the
// desktop sees the message box, one who started it from a command prompt the line there too.
void showStartupFailure(const QString &line)
{
    std::fprintf(stderr, "bigtext: %s\n", line.toUtf8().constData());
    std::fflush(nullptr);
    MessageBoxW(nullptr, reinterpret_cast<const wchar_t *>(line.utf16()), L"bigtext",
                MB_OK | MB_ICONERROR | MB_SETFOREGROUND | MB_TASKMODAL);
}

void atToolkitEnd() {}

} // namespace app
