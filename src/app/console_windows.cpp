// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "console.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace app {

namespace {

UINT s_consoleCodePage = 0;

void restoreConsoleCodePage() { SetConsoleOutputCP(s_consoleCodePage); }

bool usable(DWORD which)
{
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

} // namespace

void connectStandardStreams()
{
    const bool out = usable(STD_OUTPUT_HANDLE);
    const bool err = usable(STD_ERROR_HANDLE);
    if ((out && err) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (!out)
        std::freopen("CONOUT$", "w", stdout);
    if (!err)
        std::freopen("CONOUT$", "w", stderr);
    // The program writes UTF-8; the console is the user's and gets its code page back at the end.
    s_consoleCodePage = GetConsoleOutputCP();
    if (s_consoleCodePage != CP_UTF8 && SetConsoleOutputCP(CP_UTF8))
        std::atexit(restoreConsoleCodePage);
}

} // namespace app
