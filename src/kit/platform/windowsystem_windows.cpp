// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Windows: a move or a corner resize is the window system's own, started as a press on the title
// bar or on the bottom-right corner of a sizable frame starts it.

#include "windowsystem.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#include <cstdlib>
#include <optional>
#include <utility>

#include <windows.h>

namespace kit {

namespace {

// The time and place of the press being handled, as Qt took them from the window system's
// message: an application-wide filter sees each press before the widget's handlers do.
class PressClock : public QObject {
public:
    PressClock() { QCoreApplication::instance()->installEventFilter(this); }

    quint64 time = 0;
    QPoint place;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto *press = static_cast<QMouseEvent *>(event);
            time = press->timestamp();
            place = press->globalPosition().toPoint();
        }
        return false;
    }
};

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
    // The button as Windows sees it at this moment. Qt may already have taken the release of a
    // quick tap off the thread's queue, before it delivers the press: the move and size loop,
    // which ends on a release it reads from that queue, would then wait for one that never comes
    // and drag the window with no button held. The primary button is the right one where the
    // user swapped them, and GetAsyncKeyState names the physical buttons.
    bool leftButtonStillDown() const override
    {
        return GetAsyncKeyState(GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON) & 0x8000;
    }

    bool startSystemDrag(QWidget *topLevel, DragKind kind, QPoint) override
    {
        if (m_inLoop)
            return true;
        const quint64 time = m_clock.time;
        const QPoint place = m_clock.place;
        const bool secondClick = m_lastPress && time - m_lastPress->first <= GetDoubleClickTime()
            && std::abs(place.x() - m_lastPress->second.x()) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2
            && std::abs(place.y() - m_lastPress->second.y()) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
        if (secondClick) {
            m_lastPress.reset();
            return true;
        }
        m_lastPress = std::pair(time, place);
        const auto hwnd = reinterpret_cast<HWND>(topLevel->winId());
        m_inLoop = true;
        ReleaseCapture();
        SendMessageA(hwnd, WM_NCLBUTTONDOWN, kind == DragKind::Move ? HTCAPTION : HTBOTTOMRIGHT, 0);
        m_inLoop = false;
        return true;
    }

private:
    PressClock m_clock;
    bool m_inLoop = false;
    std::optional<std::pair<quint64, QPoint>> m_lastPress;
};

} // namespace

WindowSystem &WindowSystem::current()
{
    static Win32WindowSystem system;
    return system;
}

} // namespace kit
