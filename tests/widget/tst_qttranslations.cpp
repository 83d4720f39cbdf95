// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Qt's own texts in the language of a locale: the colour dialog's title, the edit box's context
// menu and the error box's button follow Qt's translation, the error box's own texts stay as
// they are, and where there is no translation to have everything is English, without a message.

#include "app/qttranslations.h"
#include "app/errorreport.h"

#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <memory>

namespace {

QStringList s_messages;

void keepMessage(QtMsgType, const QMessageLogContext &, const QString &text)
{
    s_messages.append(text);
}

} // namespace

class TestQtTranslations : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void cleanup()
    {
        // Deleting a translator takes it off the application.
        qDeleteAll(qApp->findChildren<QTranslator *>());
    }

    void qtsTextsFollowTheLanguage_data();
    void qtsTextsFollowTheLanguage();
    void programCarriesItsOwnTranslations();

private:
    QTemporaryDir m_dir;
};

void TestQtTranslations::qtsTextsFollowTheLanguage_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("dialogTitle");
    QTest::addColumn<QString>("undo");
    QTest::addColumn<QString>("ok");

    const QString qt = QStringLiteral(BIGTEXT_QT_TRANSLATIONS);
    const QString missing = m_dir.filePath(QStringLiteral("missing"));
    // A file by the right name that is not a translation.
    const QString broken = m_dir.filePath(QStringLiteral("broken"));
    QDir().mkpath(broken);
    QFile file(QDir(broken).filePath(QStringLiteral("qtbase_zh_CN.qm")));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("not a translation") > 0);
    file.close();

    const QString title = QStringLiteral("Select Color"), undo = QStringLiteral("&Undo"), ok = QStringLiteral("OK");
    QTest::newRow("Chinese") << QLocale(QLocale::Chinese, QLocale::China) << qt << true
                             << QStringLiteral("选择颜色") << QStringLiteral("撤消(&U)") << QStringLiteral("确定");
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << qt << true
                            << QStringLiteral("Farbauswahl") << QStringLiteral("&Rückgängig") << ok;
    QTest::newRow("a language Qt has no translation for") << QLocale(QLocale::Esperanto) << qt << false << title << undo << ok;
    QTest::newRow("C") << QLocale::c() << qt << false << title << undo << ok;
    QTest::newRow("no folder") << QLocale(QLocale::Chinese, QLocale::China) << missing << false << title << undo << ok;
    QTest::newRow("not a translation") << QLocale(QLocale::Chinese, QLocale::China) << broken << false << title << undo << ok;
}

void TestQtTranslations::qtsTextsFollowTheLanguage()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, folder);

    s_messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
    const bool installed = app::installQtTranslations(locale, folder);
    qInstallMessageHandler(previous);
    QTEST(installed, "installed");
    QVERIFY2(s_messages.isEmpty(), qPrintable(s_messages.join(u'\n')));

    QColorDialog dialog;
    QTEST(dialog.windowTitle(), "dialogTitle");

    QLineEdit edit;
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QVERIFY(!menu->actions().isEmpty());
    // The key that goes with it follows a tab.
    QTEST(menu->actions().constFirst()->text().section(u'\t', 0, 0), "undo");

    const std::unique_ptr<QMessageBox> box = app::runtimeErrorBox(6, "调用DLL命令后发现堆栈错误");
    QTEST(box->button(QMessageBox::Ok)->text(), "ok");
    QCOMPARE(box->windowTitle(), QStringLiteral("错误"));
    QCOMPARE(box->text(), app::runtimeErrorText(6, "调用DLL命令后发现堆栈错误"));
}

// A program that carries Qt with it keeps Qt's translations in "translations" beside it; any
// other takes those of the Qt it runs with.
void TestQtTranslations::programCarriesItsOwnTranslations()
{
    const QString program = m_dir.filePath(QStringLiteral("program"));
    QVERIFY(QDir().mkpath(program));
    QCOMPARE(app::qtTranslationsFolder(program), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    const QString beside = QDir(program).filePath(QStringLiteral("translations"));
    QVERIFY(QDir().mkpath(beside));
    QCOMPARE(app::qtTranslationsFolder(program), beside);
}

QTEST_MAIN(TestQtTranslations)
#include "tst_qttranslations.moc"
