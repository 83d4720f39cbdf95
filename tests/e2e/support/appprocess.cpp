// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "appprocess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>

#include <atomic>

#include <signal.h>

namespace e2e {

namespace {

constexpr char MarkVariable[] = "BIGTEXT_E2E_MARK";

// Unique on the machine while the test runs: the test's process id and a count.
QByteArray newMark()
{
    static std::atomic<int> count = 0;
    return QByteArray::number(QCoreApplication::applicationPid()) + '-' + QByteArray::number(++count);
}

bool isWindowsProgram(const QString &program)
{
    return program.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive);
}

} // namespace

AppProcess::AppProcess(QString program, QStringList arguments)
    : m_mark(newMark())
    , m_program(std::move(program))
    , m_arguments(std::move(arguments))
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (isWindowsProgram(m_program)) {
        // A Windows program runs through the launcher the tests were given (Wine), whose
        // windows are X11 windows on the tests' X server; Qt uses its Windows platform there.
        m_arguments.prepend(m_program);
        m_program = env.value(QStringLiteral("BIGTEXT_E2E_LAUNCHER"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    } else {
        // The program runs on the X server of the tests, whatever platform the tests were given.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    }
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QString::fromLatin1(MarkVariable), QString::fromLatin1(m_mark));
    m_process.setProcessEnvironment(env);
}

AppProcess::~AppProcess()
{
    if (isRunning()) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

void AppProcess::setEnvironment(const QString &name, const QString &value)
{
    QProcessEnvironment env = m_process.processEnvironment();
    env.insert(name, value);
    m_process.setProcessEnvironment(env);
}

void AppProcess::unsetEnvironment(const QString &name)
{
    QProcessEnvironment env = m_process.processEnvironment();
    env.remove(name);
    m_process.setProcessEnvironment(env);
}

bool AppProcess::start(int timeoutMs)
{
    m_process.start(m_program, m_arguments);
    if (!m_process.waitForStarted(timeoutMs))
        return false;
    m_pid = m_process.processId();
    return true;
}

void AppProcess::signal(int number) const
{
    if (m_pid > 0 && isRunning())
        ::kill(pid_t(m_pid), number);
}

bool AppProcess::waitForExit(int timeoutMs)
{
    return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(timeoutMs);
}

QByteArray AppProcess::standardOutput()
{
    m_stdout += m_process.readAllStandardOutput();
    return m_stdout;
}

QByteArray AppProcess::standardError()
{
    m_stderr += m_process.readAllStandardError();
    return m_stderr;
}

QList<qint64> AppProcess::markedProcesses() const
{
    const QByteArray entry = QByteArray(MarkVariable) + '=' + m_mark;
    QList<qint64> found;
    for (const QString &name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isPid = false;
        const qint64 pid = name.toLongLong(&isPid);
        if (!isPid)
            continue;
        // A process that ended meanwhile, or one of another user, cannot be read: not ours.
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        if (environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(entry))
            found << pid;
    }
    return found;
}

} // namespace e2e
