// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program as a screen reader meets it over the real AT-SPI bus: a private D-Bus session for
// the test, the accessibility bus that it starts on demand, and a client reading the program's
// accessible objects from there (atspi_tree.py, with libatspi) or listening for the focus as it
// moves (atspi_focus.py). Input is real, through XTest.

#include "appprocess.h"
#include "accessibletree.h"
#include "barrier.h"
#include "mainwindowplaces.h"
#include "toplevel.h"
#include "xconnection.h"
#include "xinput.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <X11/Xlib.h>

#include <memory>
#include <optional>

using namespace e2e;

namespace {

const QString Text = QStringLiteral("Hi 大字");

} // namespace

class AtspiE2E : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void screenReaderReadsThePickerAndTheConfirmedText();
    void screenReaderHearsTheHotColourOfThePalette();

private:
    QProcessEnvironment busEnvironment() const;
    std::optional<AccessibleNode> find(qint64 pid, const std::function<bool(const AccessibleNode &)> &match,
                                       int timeoutMs) const;
    void forgetBusOfEarlierRuns();

    std::unique_ptr<XConnection> m_x;
    std::unique_ptr<XInput> m_input;
    QProcess m_bus;
    QString m_busAddress;
};

// The accessibility bus announces its address on the X root window, where a later run (or
// another program) would find it after the bus has gone; the session bus is the one to ask.
void AtspiE2E::forgetBusOfEarlierRuns()
{
    XDeleteProperty(m_x->display(), m_x->root(), m_x->atom("AT_SPI_BUS"));
    m_x->sync();
}

void AtspiE2E::initTestCase()
{
    m_x = std::make_unique<XConnection>();
    m_input = std::make_unique<XInput>(*m_x);
    const QString problem = endToEndProblem(*m_x, m_input.get());
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QVERIFY(m_input->addKeysFor(Text));
    forgetBusOfEarlierRuns();

    m_bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                QStringLiteral("--print-address=1")});
    QVERIFY2(m_bus.waitForStarted(), "dbus-daemon did not start");
    QTRY_VERIFY_WITH_TIMEOUT((m_busAddress += QString::fromLatin1(m_bus.readAllStandardOutput())).contains(u'\n'), 5000);
    m_busAddress = m_busAddress.trimmed();

    // The program's toolkit joins the accessibility bus only once it is there: start it.
    QProcess send;
    send.setProcessEnvironment(busEnvironment());
    send.start(QStringLiteral("dbus-send"), {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                                             QStringLiteral("--dest=org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                             QStringLiteral("org.a11y.Bus.GetAddress")});
    QVERIFY(send.waitForFinished(10000));
    QVERIFY2(send.exitCode() == 0, send.readAllStandardError().constData());
}

void AtspiE2E::cleanupTestCase()
{
    // The bus launcher and the accessibility bus end with the session bus.
    if (m_bus.state() != QProcess::NotRunning) {
        m_bus.terminate();
        m_bus.waitForFinished(5000);
    }
    if (m_x)
        forgetBusOfEarlierRuns();
}

QProcessEnvironment AtspiE2E::busEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
    env.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
    return env;
}

std::optional<AccessibleNode> AtspiE2E::find(qint64 pid, const std::function<bool(const AccessibleNode &)> &match,
                                             int timeoutMs) const
{
    return findAccessible(pid, busEnvironment(), match, timeoutMs);
}

void AtspiE2E::screenReaderReadsThePickerAndTheConfirmedText()
{
    AppProcess app(QStringLiteral(BIGTEXT_EXE));
    app.setEnvironment(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
    app.setEnvironment(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    QVERIFY2(app.start(), "bigtext did not start");
    const auto window = TopLevel::waitFor(*m_x, app.pid());
    QVERIFY2(window, app.standardError().constData());
    QTRY_VERIFY_WITH_TIMEOUT(window->hasInputFocus(), 5000);

    // The picker: a combo box that reads its colour, labelled by the caption before it.
    const auto picker = find(app.pid(), [](const AccessibleNode &n) { return n.role == QStringLiteral("combo box"); }, 15000);
    QVERIFY2(picker, app.standardError().constData());
    QCOMPARE(picker->name, QStringLiteral("黑色"));
    QVERIFY2(picker->labelledBy.contains(QStringLiteral("字体颜色修改为：")), qPrintable(picker->labelledBy.join(u',')));
    QVERIFY(picker->states.contains(QStringLiteral("focused")));

    const QPoint origin = window->geometry().topLeft();
    Barrier barrier(*m_x);
    m_input->click(origin + mainWindow().editBox.center());
    // The keys must not overtake the click, which the window manager holds until it has seen it.
    QVERIFY2(barrier.wait(window->id()), "the click was not handled");
    QVERIFY(XInput::typeText(Text));
    QVERIFY2(barrier.wait(window->id()), "the text was not handled");
    m_input->click(origin + mainWindow().button.center());

    // A showing label reads the typed text, and has the focus.
    const auto label = find(app.pid(), [](const AccessibleNode &n) {
        return n.name == Text && n.states.contains(QStringLiteral("showing"));
    }, 10000);
    QVERIFY2(label, "no showing object reads the typed text");
    QCOMPARE(label->role, QStringLiteral("label"));
    QCOMPARE(label->text, Text);
    QVERIFY(label->states.contains(QStringLiteral("focused")));

    // Esc still ends the program from there.
    m_input->tapKey("Escape");
    QVERIFY(app.waitForExit(5000));
    QCOMPARE(app.exitCode(), 0);
}

// With the palette open, each arrow key moves the hot item, and a screen reader listening for
// the focus hears the colour it lands on.
void AtspiE2E::screenReaderHearsTheHotColourOfThePalette()
{
    AppProcess app(QStringLiteral(BIGTEXT_EXE));
    app.setEnvironment(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
    app.setEnvironment(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    QVERIFY2(app.start(), "bigtext did not start");
    const auto window = TopLevel::waitFor(*m_x, app.pid());
    QVERIFY2(window, app.standardError().constData());
    QTRY_VERIFY_WITH_TIMEOUT(window->hasInputFocus(), 5000);
    QVERIFY(find(app.pid(), [](const AccessibleNode &n) { return n.role == QStringLiteral("combo box"); }, 15000));

    QProcess listener;
    QProcessEnvironment env = busEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    listener.setProcessEnvironment(env);
    listener.start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral(BIGTEXT_ATSPI_FOCUS), QString::number(app.pid()), QStringLiteral("4")});
    QVERIFY(listener.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(listener.canReadLine() || listener.state() == QProcess::NotRunning, 10000);
    QCOMPARE(listener.readLine().trimmed(), QByteArray("ready"));

    Barrier barrier(*m_x);
    m_input->click(window->geometry().topLeft() + mainWindow().picker.center());
    QVERIFY2(barrier.wait(window->id()), "the click was not handled");
    for (const char *key : {"Right", "Right", "Down", "Up", "Up"}) {
        m_input->tapKey(key);
        QVERIFY2(barrier.wait(window->id()), "a key was not handled");
    }
    QVERIFY(listener.waitForFinished(10000));
    QStringList heard;
    for (const QByteArray &line : listener.readAllStandardOutput().split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        if (o[QStringLiteral("role")].toString() == QStringLiteral("list item"))
            heard.append(o[QStringLiteral("name")].toString());
    }
    QCOMPARE(heard, (QStringList{QStringLiteral("黑色"), QStringLiteral("藏青"), QStringLiteral("灰色"),
                                 QStringLiteral("藏青"), QStringLiteral("其它颜色...")}));

    m_input->tapKey("Escape");
}

QTEST_GUILESS_MAIN(AtspiE2E)
#include "tst_atspi_e2e.moc"
