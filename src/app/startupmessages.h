#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace app {

// Qt's diagnostics while the toolkit connects to the display and the window is built. They are
// held back: if the start-up fails with a fatal message, the user gets one line on stderr that
// says what is missing and the process ends with the fatal status, without an abort and its core
// file; if the start-up succeeds they are passed on as Qt would have printed them.
class StartupMessages {
public:
    StartupMessages();
    ~StartupMessages();
    StartupMessages(const StartupMessages &) = delete;
    StartupMessages &operator=(const StartupMessages &) = delete;

    // The window is up: prints what was held back and hands every later message to Qt again.
    void release();
};

// The line that replaces a fatal start-up message (after the messages held before it): the
// display that was tried on the platform named by platformName, and why it failed.
QString startupFailureLine(const QString &fatalMessage, const QStringList &earlierMessages, const QString &platformName,
                           const QByteArray &x11Display, const QByteArray &waylandDisplay);

} // namespace app
