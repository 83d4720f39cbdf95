#include "startupmessages.h"

#include "sessionenvironment.h"

#include <QtGlobal>

#include <cstdio>
#include <unistd.h>
#include <vector>

namespace app {

namespace {

struct Held {
    QtMsgType type;
    QString text;
    QByteArray category;
    QByteArray file;
    QByteArray function;
    int line;
};

QtMessageHandler s_previous = nullptr;
std::vector<Held> *s_held = nullptr;

// The platform the toolkit was asked for: the first of QT_QPA_PLATFORM's choices, else X11.
QString requestedPlatform()
{
    const QString requested = qEnvironmentVariable("QT_QPA_PLATFORM");
    const QString first = requested.section(QLatin1Char(';'), 0, 0).section(QLatin1Char(':'), 0, 0);
    return first.isEmpty() ? QStringLiteral("xcb") : first;
}

void holdMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        QStringList earlier;
        for (const Held &m : *s_held)
            earlier << m.text;
        const QByteArray line = startupFailureLine(text, earlier, requestedPlatform(), qgetenv("DISPLAY"),
                                                   qgetenv("WAYLAND_DISPLAY"))
                                    .toLocal8Bit();
        std::fprintf(stderr, "bigtext: %s\n", line.constData());
        std::fflush(nullptr);
        discardStartupRuntimeDir();
        // The fatal status, without the abort that Qt would follow the message with.
        ::_exit(255);
    }
    s_held->push_back({type, text, context.category, context.file, context.function, context.line});
}

} // namespace

QString startupFailureLine(const QString &fatalMessage, const QStringList &earlierMessages, const QString &platformName,
                           const QByteArray &x11Display, const QByteArray &waylandDisplay)
{
    if (!fatalMessage.contains(QLatin1String("platform plugin")))
        return fatalMessage.simplified();
    for (const QString &m : earlierMessages)
        if (m.contains(QLatin1String("Could not find the Qt platform plugin")))
            return QStringLiteral("the display platform \"%1\" is not installed (Qt has no plugin for it)").arg(platformName);
    if (platformName.startsWith(QLatin1String("wayland"))) {
        const QString name = waylandDisplay.isEmpty() ? QStringLiteral("wayland-0") : QString::fromLocal8Bit(waylandDisplay);
        return QStringLiteral("cannot connect to the Wayland display \"%1\"; bigtext needs a graphical display").arg(name);
    }
    if (platformName == QLatin1String("xcb")) {
        if (x11Display.isEmpty())
            return QStringLiteral("no X display given (DISPLAY is not set); bigtext needs a graphical display");
        return QStringLiteral("cannot connect to the X display \"%1\"; bigtext needs a graphical display")
            .arg(QString::fromLocal8Bit(x11Display));
    }
    return QStringLiteral("cannot start the display platform \"%1\"; bigtext needs a graphical display").arg(platformName);
}

StartupMessages::StartupMessages()
{
    s_held = new std::vector<Held>;
    s_previous = qInstallMessageHandler(holdMessage);
}

StartupMessages::~StartupMessages() { release(); }

void StartupMessages::release()
{
    if (!s_held)
        return;
    qInstallMessageHandler(s_previous);
    std::vector<Held> held = std::move(*s_held);
    delete s_held;
    s_held = nullptr;
    for (const Held &m : held) {
        QMessageLogger logger(m.file.isEmpty() ? nullptr : m.file.constData(), m.line,
                              m.function.isEmpty() ? nullptr : m.function.constData(),
                              m.category.isEmpty() ? "default" : m.category.constData());
        const QByteArray text = m.text.toLocal8Bit();
        switch (m.type) {
        case QtDebugMsg:
            logger.debug("%s", text.constData());
            break;
        case QtInfoMsg:
            logger.info("%s", text.constData());
            break;
        case QtWarningMsg:
            logger.warning("%s", text.constData());
            break;
        default:
            logger.critical("%s", text.constData());
            break;
        }
    }
}

} // namespace app
