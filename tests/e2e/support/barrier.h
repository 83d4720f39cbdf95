// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "xconnection.h"

#include <functional>

union _XEvent;

namespace e2e {

// "Everything sent so far has been handled", as a condition a test waits for instead of a pause
// that is too short on a busy machine and needlessly long on a quiet one. Each part is a round
// trip through a client that handles its events in the order the X server sent them, so the
// answer comes only after everything sent to that client before the question.
//
// - The window manager: a _NET_REQUEST_FRAME_EXTENTS message for a window of the barrier's own
//   (never mapped, so never managed) is answered by setting _NET_FRAME_EXTENTS on it; the
//   PropertyNotify is the answer. openbox holds a press on a client window until it has handled
//   it (its click-to-focus grab is synchronous), so the press reaches the program only after
//   this round trip.
// - The program: Qt's xcb plugin answers a _NET_WM_PING sent to a top-level window by sending it
//   back to the root window, as soon as its event reader gets to it. Qt hands the input it read
//   in one go to the widgets right after reading it; a ping sent after the answer to the last
//   one is read in a later go, so the second answer comes after the widgets handled the input,
//   and the third after what they posted to themselves in doing so. (Qt keeps reading while
//   events keep coming in, so a ping could in principle be read in the same go as the one
//   before; each further ping in a row makes that less likely.)
//
// Waiting processes the test's own events too: the program may be waiting for the test, for a
// selection the test owns.
class Barrier {
public:
    // On the display of the connection, through a connection of its own.
    explicit Barrier(const XConnection &x);
    ~Barrier();
    Barrier(const Barrier &) = delete;
    Barrier &operator=(const Barrier &) = delete;

    // Two rounds of the window manager (when one runs), then the program that owns the
    // top-level window. The first round: the manager lets a held press through, and the program
    // handles the input and asks the manager and the server for what it makes of it. The second:
    // the manager has carried out what the program asked of it (a move, say), and the program has
    // handled what the server and the manager sent it in answer (a new size, an exposure) and
    // painted. False when one of them did not answer within the time.
    bool wait(WindowId topLevel, int timeoutMs = 10000);

    bool windowManagerHandledAll(int timeoutMs = 10000);
    bool programHandledAll(WindowId topLevel, int timeoutMs = 10000);

private:
    bool waitForEvent(const std::function<bool(const _XEvent &)> &answer, int timeoutMs);

    XConnection m_x;
    WindowId m_probe = 0;
    long m_serial = 0;
};

} // namespace e2e
