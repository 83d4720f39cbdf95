// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windowdrag.h"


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
            if (!(me->buttons() & Qt::LeftButton) || !WindowSystem::current().leftButtonStillDown()) {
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

} // namespace

void beginWindowDrag(QWidget *topLevel, DragKind kind, QPoint pressPosition, int maxExtent)
{
    if (!topLevel || !(QGuiApplication::mouseButtons() & Qt::LeftButton) || PointerFollower::s_active)
        return;
    WindowSystem &system = WindowSystem::current();
    // The press may be one half of a tap whose release the window system has already seen; a
    // drag begun now would follow the pointer with no button held.
    if (!system.leftButtonStillDown())
        return;
    if (system.startSystemDrag(topLevel, kind, pressPosition) || !system.canPlaceWindow())
        return;
    new PointerFollower(topLevel, kind, pressPosition, maxExtent);
}

} // namespace kit
