// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QRect>
#include <QString>

struct _XDisplay;

namespace e2e {

// An X window or atom, as Xlib names them, without pulling Xlib's macros into every test.
using WindowId = unsigned long;
using AtomId = unsigned long;

// A connection to the X server named by DISPLAY, the one the program under test runs on.
class XConnection {
public:
    XConnection();
    // A connection to the named display (":N") instead.
    explicit XConnection(const QByteArray &displayName);
    ~XConnection();
    XConnection(const XConnection &) = delete;
    XConnection &operator=(const XConnection &) = delete;

    bool isOpen() const { return m_display != nullptr; }
    _XDisplay *display() const { return m_display; }
    WindowId root() const;
    QSize screenSize() const;

    AtomId atom(const char *name) const;
    QString atomName(AtomId atom) const;

    // Sends what is queued and waits until the server has handled it.
    void sync() const;

    // What the screen shows in this area of the root window, opaque.
    QImage grab(const QRect &area) const;

    // A window manager that follows the EWMH runs: the check window it announced on the root
    // window still exists and names itself (a crashed manager leaves the announcement behind).
    bool hasWindowManager() const;

    // The window manager manages windows mapped from now on: a probe window of this connection's
    // gets managed (a WM_STATE) within the time given. openbox announces itself before it is
    // through its start, and a window mapped in that time stays unmanaged, and unmapped, for good;
    // a probe that is not managed is replaced by another.
    bool windowManagerTakesNewWindows(int timeoutMs = 10000) const;

    // The window that has the keyboard focus, or 0.
    WindowId inputFocus() const;

    // The uppermost viewable child of the root window (a window manager's frame, or a window it
    // does not manage) that covers this point of the screen, or 0: what a click there reaches.
    WindowId topmostAt(QPoint point) const;

private:
    _XDisplay *m_display = nullptr;
};

// While one lives, an X error on any connection is noted instead of ending the test, as Xlib's
// default handler would: a window may go away between finding it and asking about it.
class XErrorTrap {
public:
    XErrorTrap();
    ~XErrorTrap();
    XErrorTrap(const XErrorTrap &) = delete;
    XErrorTrap &operator=(const XErrorTrap &) = delete;

    // Whether an error came in since the trap was set; sync the connection first.
    bool caught() const;

private:
    int (*m_previous)(_XDisplay *, void *);
    int m_errorsBefore;
};

} // namespace e2e
