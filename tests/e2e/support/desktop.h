// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "xconnection.h"
#include "xserver.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace e2e {

class AppProcess;
class XInput;

// A desktop session of the test's own: a private X server with the openbox window manager, a
// private D-Bus session bus (on which the accessibility bus and input methods start), and a
// private home with its own configuration, data, cache and runtime folders, so that nothing of
// the user's settings reaches the programs started in it, and nothing of theirs stays behind.
// Everything it started is stopped when the object goes, the programs first.
class Desktop {
public:
    Desktop();
    ~Desktop();
    Desktop(const Desktop &) = delete;
    Desktop &operator=(const Desktop &) = delete;

    // Empty when the session is up; otherwise what went wrong.
    QString start();

    // ":N"
    QString display() const { return m_server.display(); }
    const XConnection &x() const { return *m_x; }
    // Real pointer and keyboard input on its server (XTest).
    XInput &input() const { return *m_input; }
    // The private home; its configuration folder.
    QString home() const;
    QString configHome() const;
    // Writes a file below the home, creating its folders. False when it cannot.
    bool writeFile(const QString &relativePath, const QByteArray &contents) const;

    // The environment of a program of this session.
    QProcessEnvironment environment() const;
    // Gives a program under test this session's environment.
    void applyTo(AppProcess &app) const;

    // Starts a program in the session with its environment plus extra variables; it is stopped
    // with the session. Its output goes to the named file below the home when one is given.
    QProcess *startProgram(const QString &program, const QStringList &arguments,
                           const QProcessEnvironment &extra = {}, const QString &logFile = {});

private:
    XServer m_server;
    std::unique_ptr<XConnection> m_x;
    std::unique_ptr<XInput> m_input;
    QTemporaryDir m_dir;
    QString m_busAddress;
    QProcess m_bus;
    QProcess m_windowManager;
    std::vector<std::unique_ptr<QProcess>> m_programs;
};

} // namespace e2e
