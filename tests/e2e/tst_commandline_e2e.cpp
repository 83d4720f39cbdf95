// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's command line, as a terminal user meets it: --help and --version answer on
// standard output and end with status 0, with no display at all; anything else is ignored.

#include <QOperatingSystemVersion>
#include <QProcess>
#include <QTest>

namespace {

bool onWindows() { return QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows; }

// Text written to a stream ends its lines the platform's way.
QString lines(QString text)
{
    return onWindows() ? text.replace(QLatin1Char('\n'), QLatin1String("\r\n")) : text;
}

} // namespace

enum class Answer { Help, Version, None };
Q_DECLARE_METATYPE(Answer)

class CommandLineE2E : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void answers_data();
    void answers();
    void failedWriteIsAnError();

private:
    static QProcess *start(const QStringList &arguments, QObject *parent);
};

// The program with no display of any kind to connect to.
QProcess *CommandLineE2E::start(const QStringList &arguments, QObject *parent)
{
    auto *p = new QProcess(parent);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    p->setProcessEnvironment(env);
    p->start(QStringLiteral(BIGTEXT_EXE), arguments);
    return p;
}

void CommandLineE2E::answers_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Answer>("answer");

    QTest::newRow("help") << QStringList{QStringLiteral("--help")} << Answer::Help;
    QTest::newRow("version") << QStringList{QStringLiteral("--version")} << Answer::Version;
    QTest::newRow("first of the two decides")
        << QStringList{QStringLiteral("--version"), QStringLiteral("--help")} << Answer::Version;
    QTest::newRow("other arguments ignored")
        << QStringList{QStringLiteral("-x"), QStringLiteral("file"), QStringLiteral("--help"), QStringLiteral("--frob")}
        << Answer::Help;
    // Not options: no answer, so the program tries to start and finds no display.
    QTest::newRow("after --") << QStringList{QStringLiteral("--"), QStringLiteral("--version")} << Answer::None;
    QTest::newRow("not exact") << QStringList{QStringLiteral("--helpx"), QStringLiteral("-version")} << Answer::None;
}

void CommandLineE2E::answers()
{
    QFETCH(QStringList, arguments);
    QFETCH(Answer, answer);
    if (answer == Answer::None && onWindows())
        QSKIP("A Windows session always has a desktop: without an answer the program opens its window.");

    QProcess *p = start(arguments, this);
    QVERIFY2(p->waitForFinished(60000), "the program did not end");
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    const QString out = QString::fromUtf8(p->readAllStandardOutput());
    const QByteArray err = p->readAllStandardError();

    switch (answer) {
    case Answer::Help:
        QCOMPARE(p->exitCode(), 0);
        QVERIFY2(out.startsWith(lines(QStringLiteral("Usage: bigtext [--help | --version]\n"))), qPrintable(out));
        QVERIFY(out.contains(QLatin1String("Esc closes the")));
        QVERIFY(out.contains(QStringLiteral("确认")));
        QVERIFY(out.contains(QLatin1String("takes no other options")));
        QVERIFY2(err.isEmpty(), err.constData());
        break;
    case Answer::Version:
        QCOMPARE(p->exitCode(), 0);
        QCOMPARE(out, lines(QStringLiteral("bigtext " BIGTEXT_VERSION "\n")));
        QVERIFY2(err.isEmpty(), err.constData());
        break;
    case Answer::None:
        QVERIFY2(out.isEmpty(), qPrintable(out));
        QCOMPARE(p->exitCode(), 255);
        break;
    }
}

// A help text lost on a full disk is reported, not passed off as success.
void CommandLineE2E::failedWriteIsAnError()
{
    if (onWindows())
        QSKIP("Windows has no device that is always full.");
    QProcess *p = new QProcess(this);
    p->setStandardOutputFile(QStringLiteral("/dev/full"));
    p->start(QStringLiteral(BIGTEXT_EXE), {QStringLiteral("--help")});
    QVERIFY2(p->waitForFinished(60000), "the program did not end");
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QCOMPARE(p->exitCode(), 1);
    QVERIFY(p->readAllStandardError().contains("bigtext: cannot write to standard output"));
}

QTEST_GUILESS_MAIN(CommandLineE2E)
#include "tst_commandline_e2e.moc"
