// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace app {

// Why the toolkit cannot draw into a window on the display it has just connected to, or an empty
// string when it can. On an X server whose visual it has no image format for (8-bit colour, say)
// every paint of a window fails, and a click on an edit box then crashes in its cursor drawing:
// such a display is refused before any window is shown.
QString displayDrawingProblem();

} // namespace app
