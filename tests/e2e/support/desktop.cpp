// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop.h"

#include "appprocess.h"
#include "program.h"
#include "xinput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace e2e {

namespace {

// Asks first with SIGTERM and waits up to 5 seconds, then kills and waits up to 5 more. A process
// that never started or has already ended is left alone.
void stop(QProcess &p)
{
    if (p.state() == QProcess::NotRunning)
        return;
    p.terminate();
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(5000);
    }
}

} // namespace

Desktop::Desktop() = default;

Desktop::~Desktop()
{
    // The programs go first, in the reverse of the order they were started, then the bus, then the
    // window manager.
    for (auto it = m_programs.rbegin(); it != m_programs.rend(); ++it)
        stop(**it);
    // Services the bus started on demand (the accessibility bus, say) end with it.
    stop(m_bus);
    stop(m_windowManager);
}

// The private home is a folder inside the temporary folder m_dir.
QString Desktop::home() const { return m_dir.filePath(QStringLiteral("home")); }

QString Desktop::configHome() const { return home() + QStringLiteral("/.config"); }

// The path is relative to home, so "a/b.conf" becomes home/a/b.conf. Missing folders are made and
// an existing file is truncated. The result is true only when every byte was written.
bool Desktop::writeFile(const QString &relativePath, const QByteArray &contents) const
{
    const QString path = home() + u'/' + relativePath;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(contents) == contents.size();
}

// Before start() has read the bus address, m_busAddress is empty, so the bus itself is given an
// empty DBUS_SESSION_BUS_ADDRESS.
QProcessEnvironment Desktop::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display());
    // Qt programs of the session run on its X server, whatever platform the tests were given.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("XAUTHORITY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
    env.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
    env.insert(QStringLiteral("HOME"), home());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home() + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home() + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.filePath(QStringLiteral("runtime")));
    // No input method or theme of the caller's session; a test asks for its own.
    for (const char *name : {"QT_IM_MODULE", "GTK_IM_MODULE", "XMODIFIERS", "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE",
                             "GTK_THEME", "QT_ACCESSIBILITY", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON"})
        env.remove(QString::fromLatin1(name));
    return env;
}

// Makes the app's environment match environment(). Variables of the test's environment that
// environment() dropped are unset, then every variable of environment() is set. Variables that
// only the app had, such as its mark, stay.
void Desktop::applyTo(AppProcess &app) const
{
    const QProcessEnvironment env = environment();
    const QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
    for (const QString &name : system.keys())
        if (!env.contains(name))
            app.unsetEnvironment(name);
    for (const QString &name : env.keys())
        app.setEnvironment(name, env.value(name));
}

// Each step needs the one before it: the folders, then the X server, the connection and its XTest
// input, then the bus, then the window manager. Returns an empty string on success, else the
// message of the first step that failed.
QString Desktop::start()
{
    if (!m_dir.isValid())
        return QStringLiteral("no temporary folder");
    QDir dir(m_dir.path());
    // The runtime folder is readable, writable and searchable by its owner only.
    if (!dir.mkpath(QStringLiteral("home/.config")) || !dir.mkpath(QStringLiteral("home/.local/share"))
        || !dir.mkpath(QStringLiteral("home/.cache")) || !dir.mkpath(QStringLiteral("runtime"))
        || !QFile::setPermissions(m_dir.filePath(QStringLiteral("runtime")),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return QStringLiteral("cannot make the private home");

    if (!m_server.start())
        return QStringLiteral("Xvfb did not start: ") + QString::fromLocal8Bit(m_server.log());
    m_x = std::make_unique<XConnection>(display().toLatin1());
    if (!m_x->isOpen())
        return QStringLiteral("cannot connect to the private X server");
    m_input = std::make_unique<XInput>(*m_x);
    if (!m_input->isAvailable())
        return QStringLiteral("the X server has no XTest extension");

    m_bus.setProcessEnvironment(environment());
    // --print-address=1 writes the address, ended by a newline, to standard output. The loop below
    // gathers output until that newline arrives, within 10 seconds.
    m_bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                QStringLiteral("--print-address=1")});
    if (!m_bus.waitForStarted())
        return QStringLiteral("dbus-daemon did not start");
    QByteArray address;
    if (!waitUntil([&] { return (address += m_bus.readAllStandardOutput()).contains('\n'); }, 10000))
        return QStringLiteral("dbus-daemon gave no address");
    // Set before the window manager's environment is taken, so openbox gets the bus address.
    m_busAddress = QString::fromLatin1(address.trimmed());

    // openbox with its stock configuration.
    m_windowManager.setProcessEnvironment(environment());
    m_windowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    // openbox counts as started once the connection sees a window manager within 20 seconds and
    // that manager takes new windows.
    if (!m_windowManager.waitForStarted() || !waitUntil([this] { return m_x->hasWindowManager(); }, 20000)
        || !m_x->windowManagerTakesNewWindows())
        return QStringLiteral("openbox did not start");
    return {};
}

// Variables in extra override those of environment(). Without a log file, both output channels are
// discarded. With one, they are merged into that file under home.
QProcess *Desktop::startProgram(const QString &program, const QStringList &arguments, const QProcessEnvironment &extra,
                                const QString &logFile)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = environment();
    for (const QString &name : extra.keys())
        env.insert(name, extra.value(name));
    process->setProcessEnvironment(env);
    if (logFile.isEmpty()) {
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
    } else {
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->setStandardOutputFile(home() + u'/' + logFile);
    }
    process->start(program, arguments);
    // A process that did not start is destroyed here and nullptr is returned.
    if (!process->waitForStarted())
        return nullptr;
    // The Desktop keeps ownership and stops the process in its destructor, so the returned pointer
    // stays valid while the Desktop lives.
    m_programs.push_back(std::move(process));
    return m_programs.back().get();
}

} // namespace e2e
