// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace app {

// Keeps the toolkit from leaving anything behind where the desktop session lacks a part of its
// environment. Call before the toolkit starts.
// - No session bus (DBUS_SESSION_BUS_ADDRESS unset and none at $XDG_RUNTIME_DIR/bus): there is
//   no screen reader to serve, so the accessibility bridge is given an address it cannot use,
//   instead of autolaunching a bus daemon that would outlive the program and write under $HOME.
// - No XDG_RUNTIME_DIR: the toolkit looks into the runtime directory while it connects and
//   would otherwise create /tmp/runtime-<user> for that and leave it; it gets an empty private
//   directory instead, which removeStartupRuntimeDir() takes away again. Until then SIGTERM,
//   SIGINT and SIGHUP remove it too before they end the process.
void prepareSessionEnvironment();

// Removes the private runtime directory, if one was made, once the toolkit has started; later
// look-ups of the runtime directory find none set, as before. Call while no other thread runs.
void removeStartupRuntimeDir();

// Only removes that directory, leaving the environment alone: for a process about to end while
// another thread may still read the environment.
void discardStartupRuntimeDir();

} // namespace app
