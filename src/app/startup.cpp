// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup.h"

#include "displayplatform.h"
#include "errorreport.h"
#include "qttranslations.h"
#include "sessionenvironment.h"
#include "startupmessages.h"

#include "kit/runtimeerror.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

#include <cstdio>
#include <string>

namespace app {

int run(int, char **argv, const Program &program)
{
    // Nothing is taken from the command line: the toolkit sees only the program's name.
    int argc = 1;
    char *args[] = {argv[0], nullptr};
    // Until the window is up, a fatal message of the toolkit (no display, say) ends the process
    // with one line on stderr and the fatal status.
    StartupMessages startupMessages;
    // The session made ready for the toolkit to start in, and tidied up once it has.
    SessionEnvironment session;
    if (const QString problem = platformUnavailable(); !problem.isEmpty())
        StartupMessages::fail(problem);
    QApplication application(argc, args);
    startupMessages.displayConnected();
    session.toolkitStarted();
    installQtTranslations();
    if (const QString problem = displayDrawingProblem(); !problem.isEmpty())
        StartupMessages::fail(problem);
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setDesktopFileName(QStringLiteral(BIGTEXT_APP_ID));
    // The window's title is empty, and the toolkit must not put the program's name in its place.
    QGuiApplication::setApplicationDisplayName(QStringLiteral(""));
    kit::setRuntimeErrorReporter(reportRuntimeError);

    // The definition must be usable before anything is built from it. What is wrong with it goes
    // to stderr for whoever looks into the failure; the user gets the error box.
    if (const std::string fault = kit::checkDefinition(program.definition); !fault.empty()) {
        std::fprintf(stderr, "bigtext: the window definition cannot be used: %s\n", fault.c_str());
        reportRuntimeError(0, "载入窗口模板数据段出错!");
    }

    // The start-up window, built while no event reaches a handler, laid out and shown.
    kit::Builder builder(program.definition, program.factories, program.onBuilt);
    kit::LoadResult loaded = builder.load(program.startWindowId);
    if (loaded.error != kit::LoadError::None) {
        std::fprintf(stderr, "bigtext: the start-up window cannot be loaded: %s\n", loaded.detail.c_str());
        reportRuntimeError(0, "载入启动窗口失败");
    }

    startupMessages.release();

    // The loop runs until the window is gone; the program has no other.
    loaded.window->onDestroyed = [] { QCoreApplication::exit(0); };
    QTimer::singleShot(0, [] { QApplication::setWindowIcon(QIcon(QStringLiteral(":/bigtext/icon.png"))); });
    if (loaded.window->exists())
        application.exec();
    return 0;
}

} // namespace app
