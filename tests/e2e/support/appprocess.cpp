// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "appprocess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

bool isWindowsExecutable(const QString &program)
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
    if (isWindowsExecutable(m_program)) {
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
    if (m_pid > 0 && isRunning()) {
        if (const qint64 program = programPid(); program > 0 && program != m_pid)
            ::kill(pid_t(program), number);
        ::kill(pid_t(m_pid), number);
    }
}

bool AppProcess::isWindowsProgram() const { return isWindowsExecutable(m_arguments.value(0)); }

qint64 AppProcess::programPid() const
{
    if (!isWindowsProgram() || m_pid <= 0)
        return m_pid;
    // Wine runs the program in a process of its own beside the one it was started with: the
    // marked process whose command line names the program's file.
    const QByteArray file = QFile::encodeName(QFileInfo(m_arguments.value(0)).fileName()).toLower();
    for (const qint64 pid : markedProcesses()) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        const QByteArray first = cmdline.readAll().split('\0').value(0).toLower();
        const auto separator = [&] { return first.at(first.size() - file.size() - 1); };
        if (first.endsWith(file) && (first.size() == file.size() || separator() == '\\' || separator() == '/'))
            return pid;
    }
    return 0;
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
