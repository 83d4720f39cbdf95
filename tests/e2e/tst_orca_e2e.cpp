// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What Orca, Debian's screen reader, says to a user who works bigtext with the keyboard alone.
// Orca runs for real in a desktop session of the test's own (private X server with openbox,
// D-Bus session with the accessibility bus, home with fresh settings); its debug log records
// every utterance as a "SPEECH OUTPUT" line, and every event it takes up and finishes, written
// line by line (orca_followable.py) so that the test can follow it. Speech-dispatcher gets a
// configuration whose only output module cannot load, so it gives up at once instead of waiting
// for a sound card, and Orca still logs what it would say. The keys go through XTest.
//
// Orca is a program of its own that can fall behind on a busy machine, so the test follows its
// log instead of giving each utterance a fixed time: a wait goes on while Orca still has events
// to work through, or has not yet got to them, and ends without the words only once Orca is
// done (it has taken up bigtext's events, holds none, sleeps, and bigtext has handled the
// keys), or when its log has not moved for a long time. By hand, stopping this Orca
// (kill -STOP) as bigtext starts and continuing it half a minute later leaves the test passing.

#include "desktop.h"
#include "program.h"
#include "xinput.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <deque>
#include <functional>
#include <memory>

#include <signal.h>

using namespace e2e;

namespace {

// How long Orca's log may stand still before a wait gives up on Orca.
constexpr int NoProgressMs = 90000;
// How long Orca must have sat done before a wait takes the words as not coming.
constexpr int DoneForMs = 5000;

const char ActivationMissed[] =
    "Orca never heard that bigtext's window became active: bigtext's accessibility bridge was not up yet when it was";

// The name Orca gives bigtext's application, and so its events, in its log.
const QString BigtextApplication = QStringLiteral("[application | bigtext]");

// What Orca's debug log says it has done so far, read as the log grows.
class OrcaLog {
public:
    explicit OrcaLog(QString path)
        : m_path(std::move(path))
    {
    }

    // Reads the lines Orca has added since the last call. True when there were any.
    bool update();

    // Every utterance so far, without the full stop Orca ends a sentence with.
    const QStringList &said() const { return m_said; }
    qsizetype lines() const { return m_lines; }
    // Orca has registered for the events it presents and goes into its event loop.
    bool registryStarted() const { return m_registryStarted; }
    // Events that Orca has queued or taken up and not yet finished.
    int inHand() const { return (m_queued - m_dequeued) + (m_begun - m_ended); }
    // The line at which Orca last took up an event of bigtext's, -1 before the first.
    qsizetype lastBigtextEvent() const { return m_lastBigtextEvent; }
    // The line at which Orca last heard that bigtext's window became active, -1 before that.
    qsizetype lastBigtextActivation() const { return m_lastBigtextActivation; }
    // Orca's last messages (its object details, tracebacks and braille left out).
    const std::deque<QString> &tail() const { return m_tail; }

private:
    void take(const QString &line);

    QString m_path;
    qint64 m_offset = 0;
    QByteArray m_partial;
    qsizetype m_lines = 0;
    QStringList m_said;
    bool m_registryStarted = false;
    int m_queued = 0;
    int m_dequeued = 0;
    int m_begun = 0;
    int m_ended = 0;
    qsizetype m_lastBigtextEvent = -1;
    qsizetype m_lastBigtextActivation = -1;
    std::deque<QString> m_tail;
};

bool OrcaLog::update()
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly) || file.size() <= m_offset || !file.seek(m_offset))
        return false;
    const QByteArray added = file.readAll();
    m_offset += added.size();
    m_partial += added;
    const qsizetype before = m_lines;
    qsizetype start = 0;
    for (qsizetype end; (end = m_partial.indexOf('\n', start)) >= 0; start = end + 1)
        take(QString::fromUtf8(m_partial.constData() + start, end - start));
    m_partial.remove(0, start);
    return m_lines != before;
}

void OrcaLog::take(const QString &line)
{
    static const QRegularExpression speech(QStringLiteral("SPEECH OUTPUT: '(.*)' ?\\{[^{}]*\\}\\s*$"));
    // Orca's own messages start with the time of day.
    static const QRegularExpression message(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d+ - (?!BRAILLE)"));
    const qsizetype index = m_lines++;
    if (const QRegularExpressionMatch m = speech.match(line); m.hasMatch()) {
        QString text = m.captured(1).trimmed();
        if (text.endsWith(u'.'))
            text.chop(1);
        m_said.append(text);
    } else if (line.contains(QLatin1String("ORCA: Starting registry"))) {
        m_registryStarted = true;
    } else if (line.contains(QLatin1String("EVENT MANAGER: Queueing "))) {
        ++m_queued;
    } else if (line.contains(QLatin1String("EVENT MANAGER: Dequeued "))) {
        ++m_dequeued;
        if (line.endsWith(QLatin1String("from ") + BigtextApplication))
            m_lastBigtextEvent = index;
    } else if (line.contains(QLatin1String("EVENT MANAGER: window:activate for "))
               && line.contains(QLatin1String(" in ") + BigtextApplication)) {
        m_lastBigtextActivation = index;
    } else if (line.startsWith(QLatin1String("vvvvv PROCESS "))) {
        ++m_begun;
    } else if (line.startsWith(QLatin1String("^^^^^ PROCESS "))) {
        ++m_ended;
    }
    if (message.match(line).hasMatch() || line.startsWith(QLatin1String("vvvvv "))
        || line.startsWith(QLatin1String("^^^^^ "))) {
        m_tail.push_back(line);
        if (m_tail.size() > 40)
            m_tail.pop_front();
    }
}

// The state of a process as the kernel shows it: 'R' running or waiting for a processor, 'S'
// asleep until something comes in, 'T' stopped, and so on; '?' once it is gone.
char processState(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return '?';
    const QByteArray fields = stat.readAll();
    const qsizetype name = fields.lastIndexOf(')');
    return name >= 0 && name + 2 < fields.size() ? fields.at(name + 2) : '?';
}

// Holds a process stopped for as long as it lives.
class Stopped {
public:
    explicit Stopped(qint64 pid)
        : m_pid(pid)
    {
        ::kill(pid_t(m_pid), SIGSTOP);
    }
    ~Stopped() { ::kill(pid_t(m_pid), SIGCONT); }
    Stopped(const Stopped &) = delete;
    Stopped &operator=(const Stopped &) = delete;

private:
    qint64 m_pid;
};

} // namespace

class OrcaE2E : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void keyboardOnlyRunIsHeard();
    void startIsHeardByAnOrcaThatIsBehind();

private:
    // What the test does next begins a step: Orca's answer to it comes after this point.
    void beginStep()
    {
        m_log->update();
        m_step = m_log->lines();
    }
    void tapKey(const char *key, Qt::KeyboardModifiers modifiers = {});
    // Waits until the utterances said after the first `from` ones hold the expected ones in
    // this order (others, key names say, may come between them). Gives the index just after
    // the last one found, or -1 when they were not all said; failure() then says why.
    int waitToHear(int from, const QStringList &expected, Program *program = nullptr);
    // Waits until the condition on Orca's log holds, for as long as Orca gets on (see the top
    // of this file); with the program, it can tell that Orca is done with it. False when it
    // gave up.
    bool followOrca(const std::function<bool()> &condition, Program *program = nullptr);
    // Notes why a wait ends without what it waited for, and prints Orca's last messages.
    void giveUp(const QString &why);
    // What Orca said after the first `from` utterances, and why the last wait ended without
    // the words.
    QString failure(int from) const;

    std::unique_ptr<Desktop> m_desktop;
    QProcess *m_orca = nullptr;
    std::unique_ptr<OrcaLog> m_log;
    qsizetype m_step = 0;
    QString m_gaveUp;
};

void OrcaE2E::initTestCase()
{
    m_desktop = std::make_unique<Desktop>();
    const QString fault = m_desktop->start();
    QVERIFY2(fault.isEmpty(), qPrintable(fault));

    QVERIFY(m_desktop->writeFile(QStringLiteral(".config/speech-dispatcher/speechd.conf"),
                                 "AddModule \"none\" \"/bin/false\" \"\"\nDefaultModule none\n"));
    const QString log = m_desktop->home() + QStringLiteral("/orca-debug.log");
    m_log = std::make_unique<OrcaLog>(log);
    QProcessEnvironment extra;
    // Orca's own messages in English; the program's texts are what they are.
    extra.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    extra.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // Debian's own Python, as Orca's package runs it.
    m_orca = m_desktop->startProgram(QStringLiteral("/usr/bin/python3"),
                                     {QStringLiteral(BIGTEXT_ORCA_LAUNCHER), QStringLiteral("--debug-file"), log},
                                     extra, QStringLiteral("orca.out"));
    QVERIFY2(m_orca, "orca did not start");
    // Orca announces itself before it handles events; it is ready for bigtext once it has
    // registered for them and goes into its event loop.
    QVERIFY2(waitToHear(0, {QStringLiteral("Screen reader on")}) >= 0, qPrintable(failure(0)));
    QVERIFY2(followOrca([this] { return m_log->registryStarted(); }), qPrintable(failure(0)));
}

void OrcaE2E::tapKey(const char *key, Qt::KeyboardModifiers modifiers)
{
    beginStep();
    m_desktop->input().tapKey(key, modifiers);
}

int OrcaE2E::waitToHear(int from, const QStringList &expected, Program *program)
{
    int next = from;
    const bool heard = followOrca(
        [&] {
            next = from;
            for (const QString &want : expected) {
                next = int(m_log->said().indexOf(want, next));
                if (next < 0)
                    return false;
                ++next;
            }
            return true;
        },
        program);
    return heard ? next : -1;
}

bool OrcaE2E::followOrca(const std::function<bool()> &condition, Program *program)
{
    QElapsedTimer sinceProgress;
    sinceProgress.start();
    // Since when Orca has sat done, while it has.
    QElapsedTimer done;
    bool settled = false;
    for (;;) {
        if (m_log->update()) {
            sinceProgress.restart();
            done.invalidate();
        }
        if (condition())
            return true;
        if (m_orca->state() == QProcess::NotRunning) {
            giveUp(QStringLiteral("Orca ended"));
            return false;
        }
        // Done: Orca has taken up an event of bigtext's since the step began, holds no event
        // and sleeps until the next comes in. It could still be missing bigtext's answer to
        // the step, so bigtext must have handled everything sent to it too.
        const bool orcaDone = program && m_log->lastBigtextEvent() >= m_step && m_log->inHand() == 0
            && processState(m_orca->processId()) == 'S';
        if (!orcaDone) {
            done.invalidate();
        } else if (!done.isValid()) {
            done.start();
            settled = settled || program->settle();
        } else if (settled && done.elapsed() >= DoneForMs) {
            giveUp(QStringLiteral("Orca was done with bigtext's events without saying it"));
            return false;
        }
        if (sinceProgress.elapsed() >= NoProgressMs) {
            giveUp(QStringLiteral("Orca's log stood still for %1 s; Orca's process state: %2")
                       .arg(NoProgressMs / 1000)
                       .arg(QChar::fromLatin1(processState(m_orca->processId()))));
            return false;
        }
        QTest::qWait(15);
    }
}

QString OrcaE2E::failure(int from) const
{
    const QStringList said = m_log->said().mid(from);
    return QStringLiteral("Orca said: %1 (%2)")
        .arg(said.isEmpty() ? QStringLiteral("nothing") : said.join(QStringLiteral(" | ")), m_gaveUp);
}


void OrcaE2E::giveUp(const QString &why)
{
    m_gaveUp = why;
    const qsizetype last = m_log->lastBigtextEvent();
    qInfo("Orca holds %d event(s); it last took up an event of bigtext's %s. Its last messages:", m_log->inHand(),
          last < 0 ? "never" : last >= m_step ? "after the step began" : "before the step began");
    for (const QString &line : m_log->tail())
        qInfo("    %s", qPrintable(line));
}

void OrcaE2E::keyboardOnlyRunIsHeard()
{
    Program program(m_desktop->x(), m_desktop->display());
    m_desktop->applyTo(program.process());
    const int first = int(m_log->said().size());
    beginStep();
    QString fault = program.start();
    QVERIFY2(fault.isEmpty(), qPrintable(fault));

    // The window by its name, then the picker with its label, its role and its colour. The
    // panel's caption is read without the underscores that stand for a blank.
    int at = waitToHear(first, {QStringLiteral("bigtext"), QStringLiteral("字体颜色修改为： combo box"), QStringLiteral("黑色")},
                        &program);
    QVERIFY2(at >= 0, qPrintable(failure(first)));
    for (const QString &said : m_log->said().mid(first))
        QVERIFY2(!said.contains(u'_'), qPrintable(said));
    // Orca learnt that the window became active, which bigtext tells only where its
    // accessibility bridge was up by then: a user hears where they are as soon as the window
    // opens.
    QVERIFY2(m_log->lastBigtextActivation() >= m_step, ActivationMissed);

    // Alt+Down opens the palette: the list of colours is read.
    tapKey("Down", Qt::AltModifier);
    int was = at;
    at = waitToHear(at, {QStringLiteral("字体颜色"), QStringLiteral("List with 33 items")}, &program);
    QVERIFY2(at >= 0, qPrintable(failure(was)));

    // Each colour the arrows reach, one key at a time, as a user listens.
    const std::pair<const char *, QString> steps[] = {
        {"Right", QStringLiteral("黑色")}, {"Right", QStringLiteral("藏青")}, {"Down", QStringLiteral("灰色")}};
    for (const auto &[key, colour] : steps) {
        tapKey(key);
        was = at;
        at = waitToHear(at, {colour}, &program);
        QVERIFY2(at >= 0, qPrintable(failure(was)));
    }

    // Enter picks it; the picker says its new colour.
    tapKey("Return");
    was = at;
    at = waitToHear(at, {QStringLiteral("字体颜色修改为： combo box"), QStringLiteral("灰色")}, &program);
    QVERIFY2(at >= 0, qPrintable(failure(was)));

    // Two Tabs to the edit box, a text, Shift+Tab back to 确认 and Space: the text is read.
    tapKey("Tab");
    was = at;
    at = waitToHear(at, {QStringLiteral("确认 push button")}, &program);
    QVERIFY2(at >= 0, qPrintable(failure(was)));
    tapKey("Tab");
    at = waitToHear(at, {QStringLiteral("编辑框内输入内容后点击确认即可 text")}, &program);
    QVERIFY2(at >= 0, qPrintable(failure(was)));
    beginStep();
    QVERIFY(m_desktop->input().type(QStringLiteral("hello")));
    tapKey("Tab", Qt::ShiftModifier);
    at = waitToHear(at, {QStringLiteral("确认 push button")}, &program);
    QVERIFY2(at >= 0, qPrintable(failure(was)));
    tapKey("space");
    at = waitToHear(at, {QStringLiteral("hello label")}, &program);
    QVERIFY2(at >= 0, qPrintable(failure(was)));

    m_desktop->input().tapKey("Escape");
    QVERIFY(program.process().waitForExit(10000));
    QCOMPARE(program.process().exitCode(), 0);
}

void OrcaE2E::startIsHeardByAnOrcaThatIsBehind()
{
    // Orca busy as bigtext starts: it gets to bigtext's events only once bigtext is up, has the
    // focus and has handled everything. Nothing bigtext said in the meantime may be lost.
    Program program(m_desktop->x(), m_desktop->display());
    m_desktop->applyTo(program.process());
    const int first = int(m_log->said().size());
    beginStep();
    {
        const Stopped orcaStopped(m_orca->processId());
        const QString fault = program.start();
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QVERIFY(program.settle());
    }

    const int at = waitToHear(
        first, {QStringLiteral("bigtext"), QStringLiteral("字体颜色修改为： combo box"), QStringLiteral("黑色")}, &program);
    QVERIFY2(at >= 0, qPrintable(failure(first)));
    QVERIFY2(m_log->lastBigtextActivation() >= m_step, ActivationMissed);

    m_desktop->input().tapKey("Escape");
    QVERIFY(program.process().waitForExit(10000));
    QCOMPARE(program.process().exitCode(), 0);
}

QTEST_GUILESS_MAIN(OrcaE2E)
#include "tst_orca_e2e.moc"
