// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "x11.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace kit::x11 {

namespace {

// Null when there is no GUI application or it does not run on X11; every function below checks for
// null before it talks to the server.
xcb_connection_t *connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The root window of the first screen the server lists.
xcb_window_t rootWindow(xcb_connection_t *c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    // With only_if_exists false the server creates the atom if it has none by that name, so the
    // result is NONE only when no reply comes.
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
    // Asks for at most one 32-bit item of type WINDOW, from the start of the property.
    const xcb_get_property_cookie_t cookie = xcb_get_property(c, false, window, check, XCB_ATOM_WINDOW, 0, 1);
    // A window that is gone answers with an error, taken here rather than in the toolkit's queue.
    xcb_generic_error_t *error = nullptr;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(c, cookie, &error);
    xcb_window_t named = XCB_WINDOW_NONE;
    // Only a property of type WINDOW, format 32 and exactly four bytes names a window; anything
    // else leaves NONE.
    if (reply && reply->type == XCB_ATOM_WINDOW && reply->format == 32 && xcb_get_property_value_length(reply) == 4)
        named = *static_cast<const xcb_window_t *>(xcb_get_property_value(reply));
    std::free(reply);
    // Both reply and error are released with free, as xcb allocates them; free of a null pointer
    // does nothing.
    std::free(error);
    return named;
}

} // namespace

// Answers false on Wayland or any other platform Qt runs on, not only on Windows.
bool active() { return connection() != nullptr; }

bool leftButtonDown()
{
    xcb_connection_t *c = connection();
    if (!c)
        return false;
    // A round trip on the root window; without a reply the button counts as up.
    xcb_query_pointer_reply_t *reply = xcb_query_pointer_reply(c, xcb_query_pointer(c, rootWindow(c)), nullptr);
    const bool down = reply && (reply->mask & XCB_KEY_BUT_MASK_BUTTON_1);
    std::free(reply);
    return down;
}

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
    // Two round trips: the root's property must name a window, and that window's own property must
    // name it back.
    return announced != XCB_WINDOW_NONE && supportingWmCheck(c, announced, check) == announced;
}

void cancelMoveResize(const QWindow &window)
{
    xcb_connection_t *c = connection();
    if (!c)
        return;
    constexpr std::uint32_t MoveResizeCancel = 11;
    constexpr std::uint32_t LeftButton = 1;
    constexpr std::uint32_t SourceApplication = 1;
    // Value-initialized, so the data words not set below stay zero.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window.winId());
    message.type = atom(c, "_NET_WM_MOVERESIZE");
    message.data.data32[2] = MoveResizeCancel;
    message.data.data32[3] = LeftButton;
    message.data.data32[4] = SourceApplication;
    // Sent to the root window with the substructure masks, so that the window manager, which
    // selects them there, receives it.
    xcb_send_event(c, false, rootWindow(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    // Flushed at once rather than left for the next time the toolkit writes to the server.
    xcb_flush(c);
}

namespace {

// A child of the widget; QAbstractNativeEventFilter's destructor takes it off the application.
class DestroyFilter : public QObject, public QAbstractNativeEventFilter {
public:
    // Parented to the widget, so it dies with it; each call adds one more filter.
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
        // The widget may have no window handle yet, or no native window behind it; then no event
        // can be its own.
        QWindow *handle = m_topLevel->windowHandle();
        if (!handle || !handle->handle() || destroyed->window != xcb_window_t(handle->winId()))
            return false;
        // Not from inside the toolkit's own event processing.
        QMetaObject::invokeMethod(qApp, m_onDestroyed, Qt::QueuedConnection);
        // Never swallows the event: the toolkit still sees the destruction.
        return false;
    }

private:
    QWidget *m_topLevel;
    std::function<void()> m_onDestroyed;
};

} // namespace

void watchDestroyed(QWidget *topLevel, std::function<void()> onDestroyed)
{
    new DestroyFilter(topLevel, std::move(onDestroyed));
}

} // namespace kit::x11
