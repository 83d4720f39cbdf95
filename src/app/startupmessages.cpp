// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startupmessages.h"

#include "displayplatform.h"
#include "sessionenvironment.h"

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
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
bool s_displayConnected = false;

void holdMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        // Before the toolkit is connected, a fatal message can only come from its platform start:
        // the display is missing, refuses the connection, or the platform is not there at all.
        if (!s_displayConnected)
            StartupMessages::fail(platformStartFailure());
        StartupMessages::fail(text.simplified());
    }
    s_held->push_back({type, text, context.category, context.file, context.function, context.line});
}

} // namespace

void StartupMessages::fail(const QString &line)
{
    showStartupFailure(line);
    discardStartupRuntimeDir();
    // The fatal status (-1, which a POSIX shell sees as 255), without the abort that Qt would
    // follow a fatal message with, and without the toolkit's teardown, which may wait on the
    // display that failed.
    std::_Exit(-1);
}

StartupMessages::StartupMessages()
{
    s_held = new std::vector<Held>;
    s_displayConnected = false;
    s_previous = qInstallMessageHandler(holdMessage);
}

StartupMessages::~StartupMessages() { release(); }

void StartupMessages::displayConnected() { s_displayConnected = true; }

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
