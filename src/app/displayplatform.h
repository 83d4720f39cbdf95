// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the start-up and the end of the program must know of the display platform that Qt runs
// on, worded for each system: displayplatform_linux.cpp (X11 and Wayland) and
// displayplatform_windows.cpp.

#include <QString>

namespace app {

// Why the toolkit could not start its display platform, from what the environment asks of it:
// the display it was pointed at, or the platform that is not there.
QString platformStartFailure();

// Why the display platform cannot start, where that is known before the toolkit tries (on
// Windows: the platform plugin cannot be loaded), or an empty string. The toolkit would say so
// in its own words, and on Windows in a message box of its own.
QString platformUnavailable();

// Why the toolkit cannot draw into a window on the display it has just connected to, or an empty
// string when it can.
QString displayDrawingProblem();

// Tells the user that the start-up failed: "bigtext: " and the line on stderr and, where a
// program started from the desktop has no terminal to show it (Windows), in a message box that
// needs nothing of the toolkit. Returns when the user has seen it.
void showStartupFailure(const QString &line);

// Run by the toolkit at its very end, once the program's work is done and its window is gone.
void atToolkitEnd();

} // namespace app
