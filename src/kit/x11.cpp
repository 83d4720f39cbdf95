/*
 * Talks to the X server over Qt's xcb connection: it tells whether the program runs on X11, reads
 * the left button's state at the server, asks the window manager to cancel an interactive move or
 * resize, and watches for the native destruction of a top-level widget's window. Each function
 * first fetches the connection and does nothing, or answers false, without one. DestroyWatcher
 * installs its Filter application-wide when built and removes and deletes it when destroyed; as a
 * child of the top-level it goes with that widget.
 */
#include "x11.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace kit::x11 {

namespace {

xcb_connection_t *connection()
{
    // Null without a GUI application or off the xcb platform, which every caller takes as not on
    // X11.
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t *c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    // Blocks on the reply; with only_if_exists false the server creates the atom if it has none.
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, false, std::uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, cookie, nullptr);
    // A failed request gives no reply; xcb replies are malloc'd, hence free.
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

} // namespace

bool active() { return connection() != nullptr; }

bool leftButtonDown()
{
    xcb_connection_t *c = connection();
    if (!c)
        return false;
    // Asks the server itself, so the mask is the button state now, not the last state Qt saw.
    xcb_query_pointer_reply_t *reply = xcb_query_pointer_reply(c, xcb_query_pointer(c, rootWindow(c)), nullptr);
    const bool down = reply && (reply->mask & XCB_KEY_BUT_MASK_BUTTON_1);
    std::free(reply);
    return down;
}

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
    // Window managers listen on the root with substructure redirect, so the message must go there
    // with these masks.
    xcb_send_event(c, false, rootWindow(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    // Without the flush the request could sit in xcb's buffer.
    xcb_flush(c);
}

class DestroyWatcher::Filter : public QAbstractNativeEventFilter {
public:
    Filter(QWidget *topLevel, std::function<void()> onDestroyed)
        : m_topLevel(topLevel)
        , m_onDestroyed(std::move(onDestroyed))
    {
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t" || !m_topLevel)
            return false;
        auto *event = static_cast<xcb_generic_event_t *>(message);
        // Dropping the top bit also matches events another client sent.
        if ((event->response_type & 0x7F) != XCB_DESTROY_NOTIFY)
            return false;
        auto *destroyed = reinterpret_cast<xcb_destroy_notify_event_t *>(event);
        QWindow *handle = m_topLevel->windowHandle();
        // Before the widget has a native window there is nothing to match.
        if (!handle || !handle->handle() || destroyed->window != xcb_window_t(handle->winId()))
            return false;
        // Not from inside the toolkit's own event processing.
        QMetaObject::invokeMethod(qApp, m_onDestroyed, Qt::QueuedConnection);
        // False lets Qt and other filters still handle the event.
        return false;
    }

private:
    QPointer<QWidget> m_topLevel;
    std::function<void()> m_onDestroyed;
};

DestroyWatcher::DestroyWatcher(QWidget *topLevel, std::function<void()> onDestroyed)
    : QObject(topLevel)
    , m_filter(new Filter(topLevel, std::move(onDestroyed)))
{
    QCoreApplication::instance()->installNativeEventFilter(m_filter);
}

DestroyWatcher::~DestroyWatcher()
{
    // At shutdown the application may already be gone.
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeNativeEventFilter(m_filter);
    delete m_filter;
}

} // namespace kit::x11
