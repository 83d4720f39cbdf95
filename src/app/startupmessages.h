// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace app {

// Qt's diagnostics while the toolkit connects to the display and the window is built. They are
// held back: if the start-up fails with a fatal message, the user gets one line on stderr that
// says what is missing and the process ends with the fatal status, without an abort and its core
// file; if the start-up succeeds they are passed on as Qt would have printed them.
class StartupMessages {
public:
    StartupMessages();
    ~StartupMessages();
    StartupMessages(const StartupMessages &) = delete;
    StartupMessages &operator=(const StartupMessages &) = delete;

    // The toolkit is connected to its display: a fatal message from now on is no longer about
    // reaching the display, and is passed on in a line of its own.
    void displayConnected();

    // The window is up: prints what was held back and hands every later message to Qt again.
    void release();

    // Ends the start-up here: the line shown to the user (on stderr, and in a message box where the
    // system has no terminal for it), what was held back dropped, the fatal status.
    [[noreturn]] static void fail(const QString &line);
};

} // namespace app
