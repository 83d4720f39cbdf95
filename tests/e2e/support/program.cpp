// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "program.h"

#include "mainwindowplaces.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTest>

#include <csignal>

namespace e2e {

namespace {

// How long a program's end may take to reach the X server and the window manager on a busy
// machine.
constexpr int LetGoTimeoutMs = 30000;

} // namespace

bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QTest::qWait(15);
    }
    return true;
}

QString Program::builtProgram()
{
    // Another build of the program (the Windows one, say) where the tests are pointed at it.
    const QString other = qEnvironmentVariable("BIGTEXT_E2E_PROGRAM");
    return other.isEmpty() ? QStringLiteral(BIGTEXT_EXE) : other;
}

Program::Program(const XConnection &x, const QString &display, const QString &executable)
    : m_x(x)
    , m_app(executable)
{
    if (!display.isEmpty())
        m_app.setEnvironment(QStringLiteral("DISPLAY"), display);
}

Program::~Program()
{
    if (!m_window)
        return;
    if (m_app.isRunning()) {
        m_app.signal(SIGKILL);
        m_app.waitForExit(5000);
    }
    // The server hands a window's id out again once its client is gone, and a program started
    // next gets the same ones. A window manager that is still behind would take the new window
    // for the old one: openbox, letting go of a window, puts it back on the root window at the
    // place the old one had. Both waits end as soon as their condition holds; one that does not
    // hold within the time is said, since the next program on this display may then fail.
    const QDeadlineTimer deadline(LetGoTimeoutMs);
    if (!waitUntil([this] { return !m_window->exists(); }, int(deadline.remainingTime())))
        qWarning("bigtext's window 0x%lx outlived the program", m_window->id());
    if (!m_barrier)
        m_barrier = std::make_unique<Barrier>(m_x);
    if (!m_barrier->windowManagerHandledAll(int(deadline.remainingTime())))
        qWarning("the window manager did not answer after bigtext's window 0x%lx went", m_window->id());
}

QString Program::start()
{
    if (!m_app.start())
        return QStringLiteral("bigtext did not start");
    qint64 pid = 0;
    waitUntil([&] { return (pid = m_app.programPid()) > 0 || !m_app.isRunning(); }, 10000);
    m_window = TopLevel::waitFor(m_x, pid);
    if (!m_window)
        return QStringLiteral("no window of bigtext appeared; its output: ") + QString::fromLocal8Bit(m_app.standardError());
    if (m_x.hasWindowManager() && !waitUntil([this] { return m_window->hasInputFocus(); }, 5000))
        return QStringLiteral("the window did not get the keyboard focus");
    const MainWindowPlaces &places = mainWindow();
    const bool painted = waitUntil(
        [&] {
            const QImage shown = screen();
            return shown.size() == places.size && shown.pixel(places.bareSurface) != qRgb(0, 0, 0)
                && shown.pixel(places.editBox.center()) == qRgb(255, 255, 255);
        },
        5000);
    if (!painted)
        return QStringLiteral("the window was not painted");
    m_face = screen().pixel(places.bareSurface);
    return {};
}

bool Program::settle(int timeoutMs)
{
    if (!m_window)
        return false;
    if (!m_barrier)
        m_barrier = std::make_unique<Barrier>(m_x);
    return m_barrier->wait(m_window->id(), timeoutMs);
}

} // namespace e2e
