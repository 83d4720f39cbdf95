// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Windows, where the display platform is Qt's Windows plugin beside the program.

#include "displayplatform.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>

#include <array>
#include <cstdio>

#include <windows.h>

namespace app {

namespace {

QString requestedPlatform()
{
    return qEnvironmentVariable("QT_QPA_PLATFORM").section(QLatin1Char(';'), 0, 0).section(QLatin1Char(':'), 0, 0);
}

bool loads(const QString &plugin)
{
    HMODULE module = LoadLibraryExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(plugin).utf16()), nullptr,
                                    LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module)
        return false;
    FreeLibrary(module);
    return true;
}

} // namespace

QString platformStartFailure()
{
    const QString requested = requestedPlatform();
    if (!requested.isEmpty() && requested != QLatin1String("windows"))
        return QStringLiteral("cannot start the display platform \"%1\"; bigtext needs a graphical display").arg(requested);
    return QStringLiteral("cannot start Qt's Windows platform plugin, platforms\\qwindows.dll in bigtext's folder: "
                          "it is missing or damaged. Unpack or install bigtext again.");
}

// Qt looks for its Windows plugin beside the program and among its own plugins; where neither
// loads, it shows a message box in its own words before its fatal message. Asked first, the
// program says it in words of its own. Where Qt is pointed at another platform or other plugin
// folders, finding them is left to Qt.
QString platformUnavailable()
{
    const QString requested = requestedPlatform();
    if ((!requested.isEmpty() && requested != QLatin1String("windows")) || qEnvironmentVariableIsSet("QT_PLUGIN_PATH")
        || qEnvironmentVariableIsSet("QT_QPA_PLATFORM_PLUGIN_PATH"))
        return {};
    std::array<wchar_t, 32768> program{};
    const DWORD length = GetModuleFileNameW(nullptr, program.data(), DWORD(program.size()));
    const QString programDir = QFileInfo(QString::fromWCharArray(program.data(), int(length))).absolutePath();
    const QString plugin = QStringLiteral("/platforms/qwindows.dll");
    if (loads(programDir + plugin) || loads(QLibraryInfo::path(QLibraryInfo::PluginsPath) + plugin))
        return {};
    return platformStartFailure();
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
