// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "barrier.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <X11/Xlib.h>

#include <poll.h>

namespace e2e {

namespace {

// Marks the pings of a barrier, apart from the window manager's own.
constexpr long PingMark = 0x6274;
// The answers in a row that make the program's round trip (see the header).
constexpr int PingsInARow = 3;

} // namespace

Barrier::Barrier(const XConnection &x)
    : m_x(QByteArray(DisplayString(x.display())))
{
    if (!m_x.isOpen())
        return;
    Display *d = m_x.display();
    // A client answers a ping on the root window with the mask it chooses: Qt with
    // StructureNotify, Wine with SubstructureNotify (and SubstructureRedirect).
    XSelectInput(d, m_x.root(), StructureNotifyMask | SubstructureNotifyMask);
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    m_probe = XCreateWindow(d, m_x.root(), -10, -10, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent, CWEventMask,
                            &attributes);
    m_x.sync();
}

Barrier::~Barrier()
{
    if (m_probe)
        XDestroyWindow(m_x.display(), m_probe);
}

bool Barrier::waitForEvent(const std::function<bool(const XEvent &)> &answer, int timeoutMs)
{
    Display *d = m_x.display();
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        while (XPending(d)) {
            XEvent event;
            XNextEvent(d, &event);
            if (answer(event))
                return true;
        }
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents();
        // Until the server writes to the connection; the short bound lets the test's own events
        // in between.
        pollfd fd{ConnectionNumber(d), POLLIN, 0};
        poll(&fd, 1, int(std::min<qint64>(5, deadline.remainingTime())));
    }
}

bool Barrier::windowManagerHandledAll(int timeoutMs)
{
    if (!m_x.isOpen())
        return false;
    if (!m_x.hasWindowManager())
        return true;
    const Atom extents = m_x.atom("_NET_FRAME_EXTENTS");
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = m_probe;
    request.xclient.message_type = m_x.atom("_NET_REQUEST_FRAME_EXTENTS");
    request.xclient.format = 32;
    XSendEvent(m_x.display(), m_x.root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    return waitForEvent(
        [&](const XEvent &e) {
            return e.type == PropertyNotify && e.xproperty.window == m_probe && e.xproperty.atom == extents;
        },
        timeoutMs);
}

bool Barrier::programHandledAll(WindowId topLevel, int timeoutMs)
{
    if (!m_x.isOpen())
        return false;
    const Atom protocols = m_x.atom("WM_PROTOCOLS");
    const Atom ping = m_x.atom("_NET_WM_PING");
    const QDeadlineTimer deadline(timeoutMs);
    for (int i = 0; i < PingsInARow; ++i) {
        const long serial = ++m_serial;
        XEvent request{};
        request.xclient.type = ClientMessage;
        request.xclient.window = topLevel;
        request.xclient.message_type = protocols;
        request.xclient.format = 32;
        request.xclient.data.l[0] = long(ping);
        request.xclient.data.l[1] = serial;
        request.xclient.data.l[2] = long(topLevel);
        request.xclient.data.l[3] = PingMark;
        // With no event mask the message goes to the client that made the window. A window that
        // is gone never answers.
        {
            XErrorTrap trap;
            XSendEvent(m_x.display(), topLevel, False, NoEventMask, &request);
            XSync(m_x.display(), False);
            if (trap.caught())
                return false;
        }
        const bool answered = waitForEvent(
            [&](const XEvent &e) {
                return e.type == ClientMessage && e.xclient.message_type == protocols && e.xclient.format == 32
                    && e.xclient.window == m_x.root() && Atom(e.xclient.data.l[0]) == ping
                    && e.xclient.data.l[1] == serial && e.xclient.data.l[3] == PingMark;
            },
            int(deadline.remainingTime()));
        if (!answered)
            return false;
    }
    return true;
}

bool Barrier::wait(WindowId topLevel, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (int round = 0; round < 2; ++round) {
        if (!windowManagerHandledAll(int(deadline.remainingTime()))
            || !programHandledAll(topLevel, int(deadline.remainingTime())))
            return false;
    }
    return true;
}

} // namespace e2e
