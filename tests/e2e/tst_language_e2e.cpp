// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What Qt draws speaks the user's language, as users of three languages meet it in a desktop
// session of the test's own: the colour dialog that the palette's 其它颜色... opens, read by its
// window title, and the edit box's context menu, by its items as a screen reader hears them on
// the AT-SPI bus of the session (atspi_focus.py). The program's own texts are Chinese in every
// language.

#include "desktop.h"
#include "mainwindowplaces.h"
#include "program.h"
#include "toplevel.h"
#include "xinput.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <memory>

using namespace e2e;

class LanguageE2E : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void qtSpeaksTheUsersLanguage_data();
    void qtSpeaksTheUsersLanguage();

private:
    std::unique_ptr<Desktop> m_desktop;
};

void LanguageE2E::initTestCase()
{
    m_desktop = std::make_unique<Desktop>();
    const QString fault = m_desktop->start();
    QVERIFY2(fault.isEmpty(), qPrintable(fault));

    // The accessibility bus, through which the test reads the menu.
    QProcess send;
    send.setProcessEnvironment(m_desktop->environment());
    send.start(QStringLiteral("dbus-send"), {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                                             QStringLiteral("--dest=org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                             QStringLiteral("org.a11y.Bus.GetAddress")});
    QVERIFY(send.waitForFinished(20000));
    QVERIFY2(send.exitCode() == 0, send.readAllStandardError().constData());
}

void LanguageE2E::qtSpeaksTheUsersLanguage_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("dialogTitle");
    // How the edit box's menu items begin, in their order; a translation may add the item's
    // access key, as "撤消(U)", and the name may end in the item's key.
    QTest::addColumn<QStringList>("menu");

    QTest::newRow("Chinese") << QStringLiteral("zh_CN.UTF-8") << QStringLiteral("选择颜色")
                             << QStringList{QStringLiteral("撤消"), QStringLiteral("剪切"), QStringLiteral("复制"),
                                            QStringLiteral("粘贴"), QStringLiteral("全选")};
    QTest::newRow("none (C)") << QStringLiteral("C.UTF-8") << QStringLiteral("Select Color")
                              << QStringList{QStringLiteral("Undo"), QStringLiteral("Cut"), QStringLiteral("Copy"),
                                             QStringLiteral("Paste"), QStringLiteral("Select All")};
    QTest::newRow("German") << QStringLiteral("de_DE.UTF-8") << QStringLiteral("Farbauswahl")
                            << QStringList{QStringLiteral("Rückgängig"), QStringLiteral("Ausschneiden"),
                                           QStringLiteral("Kopieren"), QStringLiteral("Einfügen"),
                                           QStringLiteral("Alles auswählen")};
}

void LanguageE2E::qtSpeaksTheUsersLanguage()
{
    QFETCH(QString, lang);
    QFETCH(QString, dialogTitle);
    QFETCH(QStringList, menu);

    Program program(m_desktop->x(), m_desktop->display());
    m_desktop->applyTo(program.process());
    // The language is LANG's alone: nothing of the caller's locale settings overrides it.
    program.process().setEnvironment(QStringLiteral("LANG"), lang);
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        program.process().unsetEnvironment(QString::fromLatin1(name));
    program.process().setEnvironment(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    const QString fault = program.start();
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    XInput &input = m_desktop->input();
    const qint64 pid = program.process().pid();

    // The colour dialog: the palette opens on a click on the picker; the arrow keys take the hot
    // item from nothing to 黑色 and up to 其它颜色..., and Enter opens the dialog.
    input.click(program.toRoot(mainWindow().picker.center()));
    QVERIFY2(program.settle(), "the click was not handled");
    for (const char *key : {"Right", "Up", "Return"})
        input.tapKey(key);
    // The palette, which stays open beneath the dialog, is a window of its own too.
    const auto dialog = TopLevel::waitFor(m_desktop->x(), pid, 10000, [](const TopLevel &w) {
        return w.windowTypes().contains(QStringLiteral("_NET_WM_WINDOW_TYPE_DIALOG"));
    });
    QVERIFY2(dialog, "no colour dialog appeared");
    QCOMPARE(dialog->netWmName(), dialogTitle);
    input.tapKey("Escape");
    QTRY_VERIFY_WITH_TIMEOUT(TopLevel::ofProcess(m_desktop->x(), pid).size() == 1 && program.window().hasInputFocus(), 10000);

    // The edit box's context menu, as a screen reader announces its items while the arrow keys
    // walk them. With a text typed and a part of it selected and copied, every item named here
    // can be chosen, and the keys reach each of them.
    input.click(program.toRoot(mainWindow().editBox.center()));
    QVERIFY2(program.settle(), "the click was not handled");
    QVERIFY(input.type(QStringLiteral("Hi")));
    input.tapKey("Left", Qt::ShiftModifier);
    input.tapKey("c", Qt::ControlModifier);
    QVERIFY2(program.settle(), "the keys were not handled");

    QProcess listener;
    QProcessEnvironment env = m_desktop->environment();
    env.remove(QStringLiteral("DISPLAY"));
    listener.setProcessEnvironment(env);
    listener.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(BIGTEXT_ATSPI_FOCUS), QString::number(pid),
                                                        QStringLiteral("60")});
    QVERIFY(listener.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(listener.canReadLine() || listener.state() == QProcess::NotRunning, 20000);
    QCOMPARE(listener.readLine().trimmed(), QByteArray("ready"));

    input.click(program.toRoot(mainWindow().editBox.center()), {}, 3);
    QVERIFY2(program.settle(), "the click was not handled");
    QStringList heard;
    const auto heardAll = [&] {
        while (listener.canReadLine()) {
            const QJsonObject o = QJsonDocument::fromJson(listener.readLine()).object();
            if (o[QStringLiteral("role")].toString() == QStringLiteral("menu item"))
                heard.append(o[QStringLiteral("name")].toString());
        }
        // The items named, in their order, each by how it begins.
        qsizetype next = 0;
        for (const QString &item : menu) {
            while (next < heard.size() && !heard.at(next).startsWith(item))
                ++next;
            if (next++ >= heard.size())
                return false;
        }
        return true;
    };
    // Undo, Cut, Copy, Paste, Delete, Select All; Redo has nothing to redo.
    for (int i = 0; i < 6 && !heardAll(); ++i) {
        input.tapKey("Down");
        QVERIFY2(program.settle(), "a key was not handled");
    }
    QVERIFY2(waitUntil(heardAll, 10000), qPrintable(QStringLiteral("heard: ") + heard.join(u'|')));
    listener.kill();
    listener.waitForFinished();

    // Esc closes the menu, the next one the window.
    input.tapKey("Escape");
    QVERIFY2(program.settle(), "the menu's end was not handled");
    input.tapKey("Escape");
    QVERIFY(program.process().waitForExit(10000));
    QCOMPARE(program.process().exitCode(), 0);
}

QTEST_GUILESS_MAIN(LanguageE2E)
#include "tst_language_e2e.moc"
