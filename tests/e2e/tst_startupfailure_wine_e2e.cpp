// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A start-up of the Windows build that cannot start its platform (the portable folder copied in
// part, without platforms\qwindows.dll), run under Wine on a real X server: a program without a
// console shows the user a message box worded for Windows, and ends with status -1 once it is
// closed.

#include "appprocess.h"
#include "program.h"
#include "toplevel.h"
#include "xconnection.h"
#include "xinput.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace e2e;

class StartupFailureWineE2E : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void missingPlatformPluginIsShownInABox();

private:
    std::unique_ptr<XConnection> m_x;
    std::unique_ptr<XInput> m_input;
};

void StartupFailureWineE2E::initTestCase()
{
    if (!Program::builtProgram().endsWith(QLatin1String(".exe")))
        QSKIP("drives the Windows build: BIGTEXT_E2E_PROGRAM names no .exe");
    m_x = std::make_unique<XConnection>();
    m_input = std::make_unique<XInput>(*m_x);
    const QString problem = endToEndProblem(*m_x, m_input.get());
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void StartupFailureWineE2E::missingPlatformPluginIsShownInABox()
{
    // A copy of the portable folder without the platform plugin.
    const QDir portable = QFileInfo(Program::builtProgram()).absoluteDir();
    QTemporaryDir copy;
    QVERIFY(copy.isValid());
    QDirIterator it(portable.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString relative = portable.relativeFilePath(from);
        if (relative == QLatin1String("platforms/qwindows.dll"))
            continue;
        QVERIFY(QDir(copy.path()).mkpath(QFileInfo(relative).path()));
        QVERIFY(QFile::copy(from, copy.filePath(relative)));
    }

    AppProcess app(copy.filePath(QStringLiteral("bigtext.exe")));
    QVERIFY(app.start());
    QVERIFY(waitUntil([&] { return app.programPid() != 0 || !app.isRunning(); }, 30000));
    const auto box = TopLevel::waitFor(*m_x, app.programPid(), 30000);
    QVERIFY2(box, qPrintable("no message box appeared; output: " + QString::fromLocal8Bit(app.standardError())));
    QCOMPARE(box->netWmName(), QStringLiteral("bigtext"));
    // The same words on stderr, for whoever started it from a prompt.
    const QString expected = QStringLiteral("bigtext: cannot start Qt's Windows platform plugin, platforms\\qwindows.dll "
                                            "in bigtext's folder: it is missing or damaged. Unpack or install bigtext again.");
    QTRY_VERIFY_WITH_TIMEOUT(QString::fromUtf8(app.standardError()).contains(expected), 5000);

    QTRY_VERIFY_WITH_TIMEOUT(box->hasInputFocus(), 5000);
    m_input->tapKey("Return");
    QVERIFY2(app.waitForExit(10000), "the process did not end after the box was closed");
    QVERIFY(app.exitedNormally());
    QCOMPARE(app.exitCode(), 255);
}

QTEST_GUILESS_MAIN(StartupFailureWineE2E)
#include "tst_startupfailure_wine_e2e.moc"
