// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace e2e {

// A program under test, run as a child process on the X display of the tests. It is killed when
// the object goes, so a failing test leaves nothing running behind it. Its environment carries a
// mark of its own, BIGTEXT_E2E_MARK, which every process it starts inherits. A Windows program
// (*.exe) is started through the launcher that BIGTEXT_E2E_LAUNCHER names (Wine).
class AppProcess {
public:
    explicit AppProcess(QString program, QStringList arguments = {});
    ~AppProcess();
    AppProcess(const AppProcess &) = delete;
    AppProcess &operator=(const AppProcess &) = delete;

    // Sets a variable of the program's environment; call before start().
    void setEnvironment(const QString &name, const QString &value);

    // Removes a variable from the program's environment; call before start().
    void unsetEnvironment(const QString &name);
    // The program's working directory; call before start().
    void setWorkingDirectory(const QString &dir) { m_process.setWorkingDirectory(dir); }

    bool start(int timeoutMs = 10000);
    // Sends a signal to the process (SIGTERM, say).
    void signal(int number) const;
    qint64 pid() const { return m_pid; }
    // The process that runs the program: pid(), or for a Windows program the one Wine runs it
    // in, 0 until there is one.
    qint64 programPid() const;
    // Whether the program is a Windows program, run through the launcher.
    bool isWindowsProgram() const;
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }

    // True once the process has ended, by itself, within the time.
    bool waitForExit(int timeoutMs = 10000);
    bool exitedNormally() const { return m_process.exitStatus() == QProcess::NormalExit; }
    int exitCode() const { return m_process.exitCode(); }

    // Everything the process has written to its standard output so far.
    QByteArray standardOutput();
    // Its standard error, for failure messages.
    QByteArray standardError();

    // The processes that still run with this program's mark in their environment: the program
    // itself, and whatever it started, daemons that left it included. Processes of other tests
    // and programs on the machine are not among them.
    QList<qint64> markedProcesses() const;

private:
    QByteArray m_mark;
    QString m_program;
    QStringList m_arguments;
    QProcess m_process;
    qint64 m_pid = 0;
    QByteArray m_stdout;
    QByteArray m_stderr;
};

} // namespace e2e
