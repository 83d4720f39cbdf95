// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "windowsystem.h"

#include <QWidget>

namespace kit {

// Starts the window system's interactive move, or resize from the bottom-right corner, of the
// top-level widget, driven by the left press in progress. Where no window manager takes it,
// the window follows the pointer itself until the button is released; on Wayland, where a
// client can do neither, nothing happens. Returns when the window system has the drag, or,
// where the window system runs the drag in a loop of its own (Windows), when it has ended.
// pressPosition is where (in global coordinates) the press went down: the window follows the
// pointer's moves from there. Where the window follows the pointer itself, neither its width nor
// its height goes below 1 or above maxExtent.
void beginWindowDrag(QWidget *topLevel, DragKind kind, QPoint pressPosition, int maxExtent);

} // namespace kit
