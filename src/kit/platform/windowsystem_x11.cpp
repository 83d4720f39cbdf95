// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The X11 window system, asked through xcb on the connection Qt keeps.

#include "windowsystem_linux.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace kit {

namespace {

xcb_connection_t *connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t *c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, false, std::uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

// The window that a window's _NET_SUPPORTING_WM_CHECK names; none when the property is missing,
// malformed, or the window itself is gone.
xcb_window_t supportingWmCheck(xcb_connection_t *c, xcb_window_t window, xcb_atom_t check)
{
    const xcb_get_property_cookie_t cookie = xcb_get_property(c, false, window, check, XCB_ATOM_WINDOW, 0, 1);
    // A window that is gone answers with an error, taken here rather than in the toolkit's queue.
    xcb_generic_error_t *error = nullptr;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(c, cookie, &error);
    xcb_window_t named = XCB_WINDOW_NONE;
    if (reply && reply->type == XCB_ATOM_WINDOW && reply->format == 32 && xcb_get_property_value_length(reply) == 4)
        named = *static_cast<const xcb_window_t *>(xcb_get_property_value(reply));
    std::free(reply);
    std::free(error);
    return named;
}

// Whether a window manager runs now: the window that the root window's _NET_SUPPORTING_WM_CHECK
// names exists and names itself in the same property. A manager that crashed leaves its
// announcement on the root window, but its check window goes with its connection.
bool windowManagerRunning()
{
    xcb_connection_t *c = connection();
    if (!c)
        return false;
    // Atoms live as long as the server, and the program keeps one connection to it.
    static const xcb_atom_t check = atom(c, "_NET_SUPPORTING_WM_CHECK");
    if (check == XCB_ATOM_NONE)
        return false;
    const xcb_window_t announced = supportingWmCheck(c, rootWindow(c), check);
    return announced != XCB_WINDOW_NONE && supportingWmCheck(c, announced, check) == announced;
}

// Asks the window manager to end a move or resize of the window that it began on the program's
// request (_NET_WM_MOVERESIZE_CANCEL).
void cancelMoveResize(const QWindow &window)
{
    xcb_connection_t *c = connection();
    if (!c)
        return;
    constexpr std::uint32_t MoveResizeCancel = 11;
    constexpr std::uint32_t LeftButton = 1;
    constexpr std::uint32_t SourceApplication = 1;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window.winId());
    message.type = atom(c, "_NET_WM_MOVERESIZE");
    message.data.data32[2] = MoveResizeCancel;
    message.data.data32[3] = LeftButton;
    message.data.data32[4] = SourceApplication;
    xcb_send_event(c, false, rootWindow(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(c);
}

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
                cancelMoveResize(*m_window);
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

// A child of the widget; QAbstractNativeEventFilter's destructor takes it off the application.
class DestroyFilter : public QObject, public QAbstractNativeEventFilter {
public:
    DestroyFilter(QWidget *topLevel, std::function<void()> onDestroyed)
        : QObject(topLevel)
        , m_topLevel(topLevel)
        , m_onDestroyed(std::move(onDestroyed))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        auto *event = static_cast<xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7F) != XCB_DESTROY_NOTIFY)
            return false;
        auto *destroyed = reinterpret_cast<xcb_destroy_notify_event_t *>(event);
        QWindow *handle = m_topLevel->windowHandle();
        if (!handle || !handle->handle() || destroyed->window != xcb_window_t(handle->winId()))
            return false;
        // Not from inside the toolkit's own event processing.
        QMetaObject::invokeMethod(qApp, m_onDestroyed, Qt::QueuedConnection);
        return false;
    }

private:
    QWidget *m_topLevel;
    std::function<void()> m_onDestroyed;
};

class X11WindowSystem : public WindowSystem {
public:
    bool leftButtonStillDown() const override
    {
        xcb_connection_t *c = connection();
        if (!c)
            return true;
        xcb_query_pointer_reply_t *reply = xcb_query_pointer_reply(c, xcb_query_pointer(c, rootWindow(c)), nullptr);
        const bool down = reply && (reply->mask & XCB_KEY_BUT_MASK_BUTTON_1);
        std::free(reply);
        return down;
    }

    // The drag goes to a window manager only while one runs: the toolkit takes the one that
    // announced itself on the root window for granted, even after it crashed, and nobody would
    // then carry the drag out. The check is made at each press, so that a manager started later
    // takes the drags over again.
    bool startSystemDrag(QWidget *topLevel, DragKind kind, QPoint pressPosition) override
    {
        if (!windowManagerRunning() || !WindowSystem::startSystemDrag(topLevel, kind, pressPosition))
            return false;
        new ReleaseWatch(topLevel->windowHandle());
        return true;
    }

    void watchForeignDestroy(QWidget *topLevel, std::function<void()> onDestroyed) override
    {
        new DestroyFilter(topLevel, std::move(onDestroyed));
    }
};

} // namespace

std::unique_ptr<WindowSystem> makeX11WindowSystem() { return std::make_unique<X11WindowSystem>(); }

} // namespace kit
