// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Windows: a move or a corner resize is the window system's own, started as a press on the title
// bar or on the bottom-right corner of a sizable frame starts it.

#include "windowsystem.h"

#include <QWidget>

#include <windows.h>

namespace kit {

namespace {

class Win32WindowSystem : public WindowSystem {
public:
    // The press handed the mouse capture to the window; the window system's move and size loop
    // takes it over, and a window holding it would keep the loop from starting. The message is
    // sent, not posted: the default window procedure runs the loop inside the call, which
    // returns once the button is up and the window has its last position and size. Qt syncs
    // its idea of the buttons when the loop ends (WM_EXITSIZEMOVE).
    bool startSystemDrag(QWidget *topLevel, DragKind kind, QPoint) override
    {
        const auto hwnd = reinterpret_cast<HWND>(topLevel->winId());
        ReleaseCapture();
        SendMessageA(hwnd, WM_NCLBUTTONDOWN, kind == DragKind::Move ? HTCAPTION : HTBOTTOMRIGHT, 0);
        return true;
    }
};

} // namespace

WindowSystem &WindowSystem::current()
{
    static Win32WindowSystem system;
    return system;
}

} // namespace kit
