// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What Orca, Debian's screen reader, says to a user who works bigtext with the keyboard alone.
// Orca runs for real in a desktop session of the test's own (private X server with openbox,
// D-Bus session with the accessibility bus, home with fresh settings); its debug log records
// every utterance as a "SPEECH OUTPUT" line, written line by line (orca_followable.py) so that
// the test can follow it. Speech-dispatcher gets a configuration whose only
// output module cannot load, so it gives up at once instead of waiting for a sound card, and
// Orca still logs what it would say. The keys go through XTest.

#include "desktop.h"
#include "program.h"
#include "xinput.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace e2e;

class OrcaE2E : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void keyboardOnlyRunIsHeard();

private:
    // Every utterance so far, without the full stop Orca ends a sentence with.
    QStringList utterances() const;
    // Waits until the utterances said after the first `from` ones hold the expected ones in
    // this order (others, key names say, may come between them). Gives the index just after the
    // last one found, or -1 when they were not all said in time.
    int waitToHear(int from, const QStringList &expected, int timeoutMs = 20000) const;
    QString transcript(int from) const;

    std::unique_ptr<Desktop> m_desktop;
    QString m_log;
};

void OrcaE2E::initTestCase()
{
    m_desktop = std::make_unique<Desktop>();
    const QString fault = m_desktop->start();
    QVERIFY2(fault.isEmpty(), qPrintable(fault));

    QVERIFY(m_desktop->writeFile(QStringLiteral(".config/speech-dispatcher/speechd.conf"),
                                 "AddModule \"none\" \"/bin/false\" \"\"\nDefaultModule none\n"));
    m_log = m_desktop->home() + QStringLiteral("/orca-debug.log");
    QProcessEnvironment extra;
    // Orca's own messages in English; the program's texts are what they are.
    extra.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    extra.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // Debian's own Python, as Orca's package runs it.
    QVERIFY2(m_desktop->startProgram(QStringLiteral("/usr/bin/python3"),
                                     {QStringLiteral(BIGTEXT_ORCA_LAUNCHER), QStringLiteral("--debug-file"), m_log}, extra,
                                     QStringLiteral("orca.out")),
             "orca did not start");
    // Orca announces itself once it listens to the accessibility bus.
    QVERIFY2(waitToHear(0, {QStringLiteral("Screen reader on")}, 60000) >= 0, qPrintable(transcript(0)));
}

QStringList OrcaE2E::utterances() const
{
    QFile file(m_log);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression line(QStringLiteral("SPEECH OUTPUT: '(.*)' ?\\{[^{}]*\\}\\s*$"));
    QStringList said;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QRegularExpressionMatch m = line.match(QString::fromUtf8(raw));
        if (!m.hasMatch())
            continue;
        QString text = m.captured(1).trimmed();
        if (text.endsWith(u'.'))
            text.chop(1);
        said.append(text);
    }
    return said;
}

int OrcaE2E::waitToHear(int from, const QStringList &expected, int timeoutMs) const
{
    int end = -1;
    waitUntil(
        [&] {
            const QStringList said = utterances();
            int next = from;
            for (const QString &want : expected) {
                next = int(said.indexOf(want, next));
                if (next < 0)
                    return false;
                ++next;
            }
            end = next;
            return true;
        },
        timeoutMs);
    return end;
}

QString OrcaE2E::transcript(int from) const
{
    return QStringLiteral("Orca said: ") + utterances().mid(from).join(QStringLiteral(" | "));
}

void OrcaE2E::keyboardOnlyRunIsHeard()
{
    Program program(m_desktop->x(), m_desktop->display());
    m_desktop->applyTo(program.process());
    QString fault = program.start();
    QVERIFY2(fault.isEmpty(), qPrintable(fault));

    // The window by its name, then the picker with its label, its role and its colour. The
    // panel's caption is read without the underscores that stand for a blank.
    int at = waitToHear(0, {QStringLiteral("bigtext"), QStringLiteral("字体颜色修改为： combo box"), QStringLiteral("黑色")});
    QVERIFY2(at >= 0, qPrintable(transcript(0)));
    for (const QString &said : utterances())
        QVERIFY2(!said.contains(u'_'), qPrintable(said));

    // Alt+Down opens the palette: the list of colours is read.
    m_desktop->input().tapKey("Down", Qt::AltModifier);
    int was = at;
    at = waitToHear(at, {QStringLiteral("字体颜色"), QStringLiteral("List with 33 items")});
    QVERIFY2(at >= 0, qPrintable(transcript(was)));

    // Each colour the arrows reach, one key at a time, as a user listens.
    const std::pair<const char *, QString> steps[] = {
        {"Right", QStringLiteral("黑色")}, {"Right", QStringLiteral("藏青")}, {"Down", QStringLiteral("灰色")}};
    for (const auto &[key, colour] : steps) {
        m_desktop->input().tapKey(key);
        was = at;
        at = waitToHear(at, {colour});
        QVERIFY2(at >= 0, qPrintable(transcript(was)));
    }

    // Enter picks it; the picker says its new colour.
    m_desktop->input().tapKey("Return");
    was = at;
    at = waitToHear(at, {QStringLiteral("字体颜色修改为： combo box"), QStringLiteral("灰色")});
    QVERIFY2(at >= 0, qPrintable(transcript(was)));

    // Two Tabs to the edit box, a text, Shift+Tab back to 确认 and Space: the text is read.
    m_desktop->input().tapKey("Tab");
    was = at;
    at = waitToHear(at, {QStringLiteral("确认 push button")});
    QVERIFY2(at >= 0, qPrintable(transcript(was)));
    m_desktop->input().tapKey("Tab");
    at = waitToHear(at, {QStringLiteral("编辑框内输入内容后点击确认即可 text")});
    QVERIFY2(at >= 0, qPrintable(transcript(was)));
    QVERIFY(m_desktop->input().type(QStringLiteral("hello")));
    m_desktop->input().tapKey("Tab", Qt::ShiftModifier);
    at = waitToHear(at, {QStringLiteral("确认 push button")});
    QVERIFY2(at >= 0, qPrintable(transcript(was)));
    m_desktop->input().tapKey("space");
    at = waitToHear(at, {QStringLiteral("hello label")});
    QVERIFY2(at >= 0, qPrintable(transcript(was)));

    m_desktop->input().tapKey("Escape");
    QVERIFY(program.process().waitForExit(10000));
    QCOMPARE(program.process().exitCode(), 0);
}

QTEST_GUILESS_MAIN(OrcaE2E)
#include "tst_orca_e2e.moc"
