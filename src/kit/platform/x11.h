// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the kit asks of the X server directly, where Qt has no call for it. Every function does
// nothing (or answers as if there were no X server) on another platform.


#include <functional>

class QWidget;
class QWindow;

namespace kit::x11 {

// Whether the program runs on an X server.
bool active();

// Whether the left button is down at this moment as the server sees it, past any press or
// release still queued for the program.
bool leftButtonDown();

// Whether a window manager runs now: the window that the root window's _NET_SUPPORTING_WM_CHECK
// names exists and names itself in the same property. A manager that crashed leaves its
// announcement on the root window, but its check window goes with its connection.
bool windowManagerRunning();

// Asks the window manager to end a move or resize of the window that it began on the program's
// request (_NET_WM_MOVERESIZE_CANCEL).
void cancelMoveResize(const QWindow &window);

// Calls onDestroyed, for as long as the top-level widget lives, once another client destroys its
// native window (XDestroyWindow). Qt takes no notice of that by itself.
void watchDestroyed(QWidget *topLevel, std::function<void()> onDestroyed);

} // namespace kit::x11
