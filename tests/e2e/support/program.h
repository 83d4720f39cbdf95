// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "appprocess.h"
#include "barrier.h"
#include "toplevel.h"
#include "xconnection.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace e2e {

// Polls the condition, processing events in between, until it holds or the time is up.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs);

// The fixture of the end-to-end tests: bigtext as a child process on one X server, started and
// waited for until a user could use it. The process is killed when the object goes.
//
//     Program program(x);
//     const QString fault = program.start();
//     QVERIFY2(fault.isEmpty(), qPrintable(fault));
//     input.click(program.toRoot(mainWindow().button.center()));
class Program {
public:
    // The program built with the tests, or the one BIGTEXT_E2E_PROGRAM names (a Windows build,
    // started through BIGTEXT_E2E_LAUNCHER).
    static QString builtProgram();

    // On the display of the connection; display names it (":N") when it is not DISPLAY's.
    explicit Program(const XConnection &x, const QString &display = {}, const QString &executable = builtProgram());
    // Ends the process if it still runs, and waits until its window is gone and the window
    // manager has seen that (see there why).
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    // Starts the program and waits until it is ready: its window is up at its start size and
    // painted (the surface drawn, the edit box white) and, where a window manager runs, it has
    // the keyboard focus. Empty when ready; otherwise what went wrong, with the program's output.
    QString start();

    AppProcess &process() { return m_app; }
    const TopLevel &window() const { return *m_window; }
    // The window's area in root coordinates.
    QRect geometry() const { return m_window->geometry(); }
    // What the window shows, window-local.
    QImage screen() const { return m_window->grab(); }
    // The surface's face colour, read once the window was ready.
    QRgb face() const { return m_face; }
    QPoint toRoot(QPoint local) const { return geometry().topLeft() + local; }

    // Waits until the window manager and the program have handled everything sent to them so
    // far: the input, and what the program asked of the manager in answer to it (see Barrier).
    // False when one of them did not answer within the time.
    bool settle(int timeoutMs = 10000);

private:
    const XConnection &m_x;
    AppProcess m_app;
    std::optional<TopLevel> m_window;
    std::unique_ptr<Barrier> m_barrier;
    QRgb m_face = 0;
};

} // namespace e2e
