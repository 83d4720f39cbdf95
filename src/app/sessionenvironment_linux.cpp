// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sessionenvironment.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QtGlobal>

#include <fontconfig/fontconfig.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <pthread.h>
#include <unistd.h>

namespace app {

namespace {

// The private runtime directory, as a plain buffer that a signal handler may read.
char s_runtimeDir[4096];
volatile std::sig_atomic_t s_runtimeDirMade = 0;

// The signals that end a process by default and that a user or a session sends to a program
// still starting: Ctrl+C, a closed terminal, a logout or kill.
constexpr int EndingSignals[] = {SIGTERM, SIGINT, SIGHUP};
struct sigaction s_previousActions[std::size(EndingSignals)];
bool s_handlersInstalled = false;
// The thread that starts the toolkit, the only one that looks the runtime directory up.
pthread_t s_startingThread;

sigset_t endingSignalSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (int signal : EndingSignals)
        sigaddset(&set, signal);
    return set;
}

// Removes the directory, then lets the signal end the process as it would have without the
// handler. Only async-signal-safe calls.
void removeDirAndEnd(int signal)
{
    // The toolkit creates the runtime directory again where it finds it missing. Removed from
    // another thread, it could be back before the process ends; removed from the starting thread,
    // whose work this handler interrupts, it cannot.
    if (!pthread_equal(pthread_self(), s_startingThread)) {
        pthread_kill(s_startingThread, signal);
        return;
    }
    if (s_runtimeDirMade)
        ::rmdir(s_runtimeDir);
    for (std::size_t i = 0; i < std::size(EndingSignals); ++i)
        if (EndingSignals[i] == signal)
            ::sigaction(signal, &s_previousActions[i], nullptr);
    // The signal is blocked while its handler runs; it takes effect as soon as the handler returns.
    ::raise(signal);
}

void installHandlers()
{
    struct sigaction action {};
    action.sa_handler = removeDirAndEnd;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(EndingSignals); ++i) {
        ::sigaction(EndingSignals[i], nullptr, &s_previousActions[i]);
        // A signal the process was started to ignore (nohup) stays ignored.
        if (s_previousActions[i].sa_handler != SIG_IGN)
            ::sigaction(EndingSignals[i], &action, nullptr);
    }
    s_handlersInstalled = true;
}

void restoreHandlers()
{
    if (!s_handlersInstalled)
        return;
    for (std::size_t i = 0; i < std::size(EndingSignals); ++i)
        ::sigaction(EndingSignals[i], &s_previousActions[i], nullptr);
    s_handlersInstalled = false;
}

} // namespace

SessionEnvironment::SessionEnvironment()
{
    const QByteArray runtimeDir = qgetenv("XDG_RUNTIME_DIR");
    const bool sessionBus = !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")
        || (!runtimeDir.isEmpty() && QFile::exists(QFile::decodeName(runtimeDir + "/bus")));
    if (!sessionBus) {
        // No transport accepts this address, so connecting fails at once and nothing is started.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    }

    if (runtimeDir.isEmpty()) {
        const QByteArray pattern = QFile::encodeName(QDir::tempPath()) + "/bigtext-runtime-XXXXXX";
        if (std::size_t(pattern.size()) < sizeof s_runtimeDir) {
            // An ending signal that comes before the directory is known waits until it is; from
            // then on its handler removes the directory before the process ends.
            const sigset_t ending = endingSignalSet();
            sigset_t previousMask;
            ::sigprocmask(SIG_BLOCK, &ending, &previousMask);
            s_startingThread = pthread_self();
            installHandlers();
            std::memcpy(s_runtimeDir, pattern.constData(), std::size_t(pattern.size()) + 1);
            if (::mkdtemp(s_runtimeDir)) {
                s_runtimeDirMade = 1;
                qputenv("XDG_RUNTIME_DIR", s_runtimeDir);
            } else {
                restoreHandlers();
            }
            ::sigprocmask(SIG_SETMASK, &previousMask, nullptr);
        }
    }

    // Started once the environment is settled: no other thread may read it while it changes.
    m_fontReader = std::thread([] { FcInit(); });
}

void SessionEnvironment::toolkitStarted()
{
    if (m_fontReader.joinable())
        m_fontReader.join();
    if (!s_runtimeDirMade)
        return;
    discardStartupRuntimeDir();
    qunsetenv("XDG_RUNTIME_DIR");
}

void discardStartupRuntimeDir()
{
    if (!s_runtimeDirMade)
        return;
    ::rmdir(s_runtimeDir);
    s_runtimeDirMade = 0;
    restoreHandlers();
}

} // namespace app
