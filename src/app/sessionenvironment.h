// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <thread>

namespace app {

// What the toolkit finds of the desktop session as it starts: made ready before the toolkit
// starts, so that it leaves nothing behind, and tidied up once it has. Construct it right before
// the QApplication, while no other thread reads the environment, and call toolkitStarted() once
// the QApplication exists.
//
// On Linux:
// - No session bus (DBUS_SESSION_BUS_ADDRESS unset and none at $XDG_RUNTIME_DIR/bus): there is
//   no screen reader to serve, so the accessibility bridge is given an address it cannot use,
//   instead of autolaunching a bus daemon that would outlive the program and write under $HOME.
// - No XDG_RUNTIME_DIR: the toolkit looks into the runtime directory while it connects and
//   would otherwise create /tmp/runtime-<user> for that and leave it; it gets an empty private
//   directory instead, which toolkitStarted() takes away again. Until then SIGTERM, SIGINT and
//   SIGHUP remove it too before they end the process.
// - The font configuration (fontconfig) is read on a second thread while the toolkit connects to
//   the display, which that reading needs nothing of.
// A Windows session has neither a runtime directory nor a session bus for the toolkit to look
// for, and there the toolkit asks the system for fonts as it goes: nothing is done.
class SessionEnvironment {
public:
    SessionEnvironment();
    ~SessionEnvironment() { toolkitStarted(); }
    SessionEnvironment(const SessionEnvironment &) = delete;
    SessionEnvironment &operator=(const SessionEnvironment &) = delete;

    // Returns once the font configuration is read, and removes the private runtime directory, if
    // one was made: later look-ups of the runtime directory find none set, as before. Call while
    // no other thread reads the environment; a second call does nothing.
    void toolkitStarted();

private:
    std::thread m_fontReader;
};

// Only removes the private runtime directory, leaving the environment alone: for a process about
// to end while another thread may still read the environment.
void discardStartupRuntimeDir();

} // namespace app
