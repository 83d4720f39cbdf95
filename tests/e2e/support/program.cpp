// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "program.h"

#include "mainwindowplaces.h"

#include <QElapsedTimer>
#include <QTest>

namespace e2e {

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
    return QStringLiteral(BIGTEXT_EXE);
}

Program::Program(const XConnection &x, const QString &display, const QString &executable)
    : m_x(x)
    , m_app(executable)
{
    if (!display.isEmpty())
        m_app.setEnvironment(QStringLiteral("DISPLAY"), display);
}

QString Program::start()
{
    if (!m_app.start())
        return QStringLiteral("bigtext did not start");
    m_window = TopLevel::waitFor(m_x, m_app.pid());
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

} // namespace e2e
