// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windowdrag.h"

#include "x11.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>

#include <algorithm>

namespace kit {

namespace {

// Follows the pointer with the window's position or bottom-right corner until the left button
// goes up. It grabs the mouse so the release is seen wherever the pointer is.
class PointerFollower : public QObject {
public:
    PointerFollower(QWidget *topLevel, DragKind kind, QPoint pressPosition, int maxExtent)
        : m_window(topLevel)
        , m_kind(kind)
        , m_maxExtent(maxExtent)
        // From the press, not from where the pointer is now: the events still queued (the
        // release of a tap, say) carry the positions of their own time.
        , m_startPointer(pressPosition)
        , m_startGeometry(topLevel->geometry())
    {
        s_active = this;
        qApp->installEventFilter(this);
        topLevel->grabMouse(kind == DragKind::Move ? topLevel->cursor() : QCursor(Qt::SizeFDiagCursor));
    }

    ~PointerFollower() override
    {
        if (s_active == this)
            s_active = nullptr;
        if (m_window)
            m_window->releaseMouse();
    }

    static inline PointerFollower *s_active = nullptr;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseMove: {
            auto *me = static_cast<QMouseEvent *>(event);
            // The server's word on the button as well as the event's: a release that reached
            // the program before its grab did may never be reported to it.
            if (!(me->buttons() & Qt::LeftButton) || (x11::active() && !x11::leftButtonDown())) {
                finish();
                return true;
            }
            follow(me->globalPosition().toPoint());
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto *me = static_cast<QMouseEvent *>(event);
            follow(me->globalPosition().toPoint());
            if (me->button() == Qt::LeftButton)
                finish();
            return true;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return true;
        default:
            return false;
        }
    }

private:
    void follow(QPoint pointer)
    {
        if (!m_window)
            return;
        const QPoint delta = pointer - m_startPointer;
        if (m_kind == DragKind::Move) {
            m_window->move(m_startGeometry.topLeft() + delta);
        } else {
            const int w = std::clamp(m_startGeometry.width() + delta.x(), 1, m_maxExtent);
            const int h = std::clamp(m_startGeometry.height() + delta.y(), 1, m_maxExtent);
            m_window->resize(w, h);
        }
    }

    void finish()
    {
        qApp->removeEventFilter(this);
        deleteLater();
        if (m_window)
            m_window->releaseMouse();
        s_active = nullptr;
    }

    QPointer<QWidget> m_window;
    DragKind m_kind;
    int m_maxExtent;
    QPoint m_startPointer;
    QRect m_startGeometry;
};

// After the window manager was asked to take over a drag: if the release of the press reaches the
// program, the manager began too late to see it (a tap sends press and release together) and
// would go on moving the window with no button held, so its drag is cancelled. A new press ends
// the watch: the manager had the release, and the drag it ran is over.
class ReleaseWatch : public QObject {
public:
    explicit ReleaseWatch(QWindow *window)
        : m_window(window)
    {
        delete s_current;
        s_current = this;
        qApp->installEventFilter(this);
    }

    ~ReleaseWatch() override
    {
        if (s_current == this)
            s_current = nullptr;
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            if (m_window)
                x11::cancelMoveResize(*m_window);
            end();
        } else if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            end();
        }
        return false;
    }

private:
    void end()
    {
        qApp->removeEventFilter(this);
        if (s_current == this)
            s_current = nullptr;
        deleteLater();
    }

    static inline ReleaseWatch *s_current = nullptr;
    QPointer<QWindow> m_window;
};

} // namespace

void beginWindowDrag(QWidget *topLevel, DragKind kind, QPoint pressPosition, int maxExtent)
{
    if (!topLevel || !(QGuiApplication::mouseButtons() & Qt::LeftButton) || PointerFollower::s_active)
        return;
    // The press may be one half of a tap whose release the server has already seen; a drag
    // begun now would follow the pointer with no button held.
    if (x11::active() && !x11::leftButtonDown())
        return;
    // The drag goes to a window manager only while one runs: the toolkit takes the one that
    // announced itself on the root window for granted, even after it crashed, and nobody would
    // then carry the drag out. The check is made at each press, so that a manager started later
    // takes the drags over again.
    const bool toWindowManager = !x11::active() || x11::windowManagerRunning();
    QWindow *handle = topLevel->windowHandle();
    if (handle && toWindowManager) {
        const bool started = kind == DragKind::Move ? handle->startSystemMove()
                                                    : handle->startSystemResize(Qt::BottomEdge | Qt::RightEdge);
        if (started) {
            if (x11::active())
                new ReleaseWatch(handle);
            return;
        }
    }
    // A Wayland client knows where the pointer is on its own surface only, and the compositor
    // may move that surface as the window changes size; it cannot place its window either.
    // Following the pointer would only shift the toolkit's idea of where the window is, and
    // every pointer position derived from it, and the platform grabs the mouse for pop-ups only
    // (with a warning at every other attempt). Where the compositor offers no move or resize,
    // the press does nothing more.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    new PointerFollower(topLevel, kind, pressPosition, maxExtent);
}

} // namespace kit
