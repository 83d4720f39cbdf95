// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Chinese input through a real input method: fcitx5 with pinyin and its Qt 6 frontend, in a
// desktop session of the test's own whose fcitx5 profile makes pinyin the active input method.
// "nihao" and Space are typed through XTest; the edit box, and after 确认 the display label, are
// read back over the AT-SPI bus of the session (atspi_tree.py).

#include "accessibletree.h"
#include "appprocess.h"
#include "desktop.h"
#include "mainwindowplaces.h"
#include "program.h"
#include "xinput.h"

#include <QTest>

#include <memory>
#include <optional>

using namespace e2e;

namespace {

const QString Typed = QStringLiteral("你好");

// Pinyin in the group as the active input method, next to the plain US keyboard.
const QByteArray Profile = R"([Groups/0]
Name=Default
Default Layout=us
DefaultIM=pinyin

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=pinyin
Layout=

[GroupOrder]
0=Default
)";

// Every new input context starts with the active input method, pinyin.
const QByteArray Config = R"([Behavior]
ActiveByDefault=True
)";

} // namespace

class InputMethodE2E : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void pinyinTypesChinese();

private:
    // Runs a command in the session and gives its output, or nothing when it failed.
    std::optional<QByteArray> run(const QString &program, const QStringList &arguments) const;
    std::optional<QString> currentInputMethod() const;
    std::optional<AccessibleNode> find(qint64 pid, const std::function<bool(const AccessibleNode &)> &match,
                                       int timeoutMs) const;

    std::unique_ptr<Desktop> m_desktop;
};

std::optional<QByteArray> InputMethodE2E::run(const QString &program, const QStringList &arguments) const
{
    QProcess p;
    p.setProcessEnvironment(m_desktop->environment());
    p.start(program, arguments);
    if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        p.kill();
        p.waitForFinished();
        return std::nullopt;
    }
    return p.readAllStandardOutput();
}

// The input method of the input context that has the focus, as fcitx5 itself reports it.
std::optional<QString> InputMethodE2E::currentInputMethod() const
{
    const auto reply = run(QStringLiteral("dbus-send"),
                           {QStringLiteral("--session"), QStringLiteral("--print-reply=literal"),
                            QStringLiteral("--dest=org.fcitx.Fcitx5"), QStringLiteral("/controller"),
                            QStringLiteral("org.fcitx.Fcitx.Controller1.CurrentInputMethod")});
    if (!reply)
        return std::nullopt;
    return QString::fromUtf8(reply->trimmed());
}

std::optional<AccessibleNode> InputMethodE2E::find(qint64 pid, const std::function<bool(const AccessibleNode &)> &match,
                                                   int timeoutMs) const
{
    return findAccessible(pid, m_desktop->environment(), match, timeoutMs);
}

void InputMethodE2E::initTestCase()
{
    m_desktop = std::make_unique<Desktop>();
    const QString fault = m_desktop->start();
    QVERIFY2(fault.isEmpty(), qPrintable(fault));

    QVERIFY(m_desktop->writeFile(QStringLiteral(".config/fcitx5/profile"), Profile));
    QVERIFY(m_desktop->writeFile(QStringLiteral(".config/fcitx5/config"), Config));
    // Only what typing needs: the X connection, the D-Bus frontend the Qt plugin talks to,
    // pinyin and the candidate window.
    QVERIFY2(m_desktop->startProgram(QStringLiteral("fcitx5"),
                                     {QStringLiteral("--disable=wayland,waylandim,notificationitem,kimpanel,clipboard,"
                                                     "ibusfrontend,fcitx4frontend,xim")},
                                     {}, QStringLiteral("fcitx5.log")),
             "fcitx5 did not start");
    QVERIFY2(waitUntil([this] { return currentInputMethod().has_value(); }, 30000), "fcitx5 did not come on the bus");

    // The accessibility bus, through which the test reads the program's texts.
    QVERIFY(run(QStringLiteral("dbus-send"), {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                                              QStringLiteral("--dest=org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                              QStringLiteral("org.a11y.Bus.GetAddress")}));
}

void InputMethodE2E::pinyinTypesChinese()
{
    Program program(m_desktop->x(), m_desktop->display());
    m_desktop->applyTo(program.process());
    program.process().setEnvironment(QStringLiteral("QT_IM_MODULE"), QStringLiteral("fcitx"));
    program.process().setEnvironment(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    const QString fault = program.start();
    QVERIFY2(fault.isEmpty(), qPrintable(fault));

    // Typing starts once fcitx5 has the edit box's input context in focus, with pinyin.
    m_desktop->input().click(program.toRoot(mainWindow().editBox.center()));
    QVERIFY2(waitUntil([this] { return currentInputMethod() == QStringLiteral("pinyin"); }, 20000),
             qPrintable(QStringLiteral("input method: ") + currentInputMethod().value_or(QStringLiteral("none"))));

    for (const char *key : {"n", "i", "h", "a", "o", "space"})
        m_desktop->input().tapKey(key);
    const qint64 pid = program.process().pid();
    const auto entry = find(pid, [](const AccessibleNode &n) { return n.role == QStringLiteral("text") && !n.text.isEmpty(); }, 20000);
    QVERIFY2(entry, "the edit box got no text");
    QTRY_COMPARE_WITH_TIMEOUT(
        find(pid, [](const AccessibleNode &n) { return n.role == QStringLiteral("text"); }, 5000).value_or(AccessibleNode{}).text, Typed,
        20000);

    m_desktop->input().click(program.toRoot(mainWindow().button.center()));
    const auto label = find(pid, [](const AccessibleNode &n) {
        return n.role == QStringLiteral("label") && n.states.contains(QStringLiteral("showing")) && n.name == Typed;
    }, 20000);
    QVERIFY2(label, "the display label does not show 你好");
    QCOMPARE(label->text, Typed);

    m_desktop->input().tapKey("Escape");
    QVERIFY(program.process().waitForExit(10000));
    QCOMPARE(program.process().exitCode(), 0);
}

QTEST_GUILESS_MAIN(InputMethodE2E)
#include "tst_inputmethod_e2e.moc"
