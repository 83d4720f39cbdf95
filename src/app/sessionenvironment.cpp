/*
 * Readies the environment before the toolkit starts: without a reachable session bus, the bus
 * address is set to one that cannot connect, and without XDG_RUNTIME_DIR a private temporary
 * directory is made and named there. removeStartupRuntimeDir deletes that directory and unsets the
 * variable; discardStartupRuntimeDir only deletes it.
 */
#include "sessionenvironment.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QtGlobal>

#include <cstdlib>
#include <unistd.h>

namespace app {

namespace {
QByteArray s_startupRuntimeDir;
}

void prepareSessionEnvironment()
{
    const QByteArray runtimeDir = qgetenv("XDG_RUNTIME_DIR");
    const bool sessionBus = !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")
        || (!runtimeDir.isEmpty() && QFile::exists(QFile::decodeName(runtimeDir + "/bus")));
    if (!sessionBus) {
        // No transport accepts this address, so connecting fails at once and nothing is started.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    }

    if (runtimeDir.isEmpty()) {
        QByteArray pattern = QFile::encodeName(QDir::tempPath()) + "/bigtext-runtime-XXXXXX";
        // mkdtemp fills in the XXXXXX in place; where it fails, nothing is remembered and
        // XDG_RUNTIME_DIR stays unset.
        if (::mkdtemp(pattern.data())) {
            s_startupRuntimeDir = pattern;
            qputenv("XDG_RUNTIME_DIR", pattern);
        }
    }
}

void removeStartupRuntimeDir()
{
    if (s_startupRuntimeDir.isEmpty())
        return;
    ::rmdir(s_startupRuntimeDir.constData());
    s_startupRuntimeDir.clear();
    qunsetenv("XDG_RUNTIME_DIR");
}

void discardStartupRuntimeDir()
{
    if (!s_startupRuntimeDir.isEmpty())
        ::rmdir(s_startupRuntimeDir.constData());
}

} // namespace app
