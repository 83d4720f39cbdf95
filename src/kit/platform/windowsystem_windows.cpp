// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Windows: a move or a corner resize is the window system's own, started as a press on the title
// bar or on the bottom-right corner of a sizable frame starts it.

#include "windowsystem.h"

#include <QWidget>

#include <cstdlib>
#include <optional>

#include <windows.h>
#include <windowsx.h>

namespace kit {

namespace {

class Win32WindowSystem : public WindowSystem {
public:
    // The press handed the mouse capture to the window; the window system's move and size loop
    // takes it over, and a window holding it would keep the loop from starting. The message is
    // sent, not posted: the default window procedure runs the loop inside the call, which
    // returns once the button is up and the window has its last position and size. Qt syncs
    // its idea of the buttons when the loop ends (WM_EXITSIZEMOVE).
    //
    // A press that reaches the program while the loop runs belongs to the drag in progress and
    // starts none of its own. Windows ends its loop on the release itself, so no press gets in;
    // Wine hands the drag to the X window manager and learns of its end by asking for the
    // button's state now and then, so the second press of a quick double-click can come first.
    //
    // The second press of a double-click starts no drag either: Windows tells it apart as a
    // double-click, but the loop of the first press took that press's release away from the
    // toolkit, which then may not.
    bool startSystemDrag(QWidget *topLevel, DragKind kind, QPoint) override
    {
        if (m_inLoop)
            return true;
        const LONG time = GetMessageTime();
        const DWORD where = GetMessagePos();
        const bool secondClick = m_lastPressTime && DWORD(time - *m_lastPressTime) <= GetDoubleClickTime()
            && std::abs(GET_X_LPARAM(where) - GET_X_LPARAM(m_lastPressPos)) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2
            && std::abs(GET_Y_LPARAM(where) - GET_Y_LPARAM(m_lastPressPos)) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
        if (secondClick) {
            m_lastPressTime.reset();
            return true;
        }
        m_lastPressTime = time;
        m_lastPressPos = where;
        const auto hwnd = reinterpret_cast<HWND>(topLevel->winId());
        m_inLoop = true;
        ReleaseCapture();
        SendMessageA(hwnd, WM_NCLBUTTONDOWN, kind == DragKind::Move ? HTCAPTION : HTBOTTOMRIGHT, 0);
        m_inLoop = false;
        return true;
    }

private:
    bool m_inLoop = false;
    std::optional<LONG> m_lastPressTime;
    DWORD m_lastPressPos = 0;
};

} // namespace

WindowSystem &WindowSystem::current()
{
    static Win32WindowSystem system;
    return system;
}

} // namespace kit
