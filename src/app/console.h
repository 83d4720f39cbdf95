// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace app {

// Gives the program's standard output and error a place to go where the system starts it
// without them: a Windows program of the graphical kind gets no console, so --help, --version
// and a fatal start-up line are written to the console of whoever started it (a command
// prompt), where there is one. Streams redirected to a file or a pipe stay as they are. Call
// first thing in main.
void connectStandardStreams();

} // namespace app
