// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/errorreport.h"

#include <QMessageBox>
#include <QTest>

class TestErrorReport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The four rows cover each pairing of a zero or nonzero code with an empty or non-empty
    // message. The heading and a blank line always come first. The code line appears whenever the
    // code is nonzero, negative included, and the message line only when the message is non-empty.
    void text_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("expected");
        QTest::newRow("code and message")
            << 6 << QStringLiteral("调用DLL命令后发现堆栈错误")
            << QStringLiteral("运行时出错!\n\n错误代码：6\n\n错误信息：调用DLL命令后发现堆栈错误\n");
        QTest::newRow("message only") << 0 << QStringLiteral("载入启动窗口失败")
                                      << QStringLiteral("运行时出错!\n\n错误信息：载入启动窗口失败\n");
        QTest::newRow("negative code, no message") << -3 << QString() << QStringLiteral("运行时出错!\n\n错误代码：-3\n\n");
        QTest::newRow("neither") << 0 << QString() << QStringLiteral("运行时出错!\n\n");
    }
    // QTEST compares the built text with the row's "expected" column. The message reaches
    // runtimeErrorText through toStdString, so a null QString arrives as an empty std::string.
    void text()
    {
        QFETCH(int, code);
        QFETCH(QString, message);
        QTEST(app::runtimeErrorText(code, message.toStdString()), "expected");
    }

    // The box carries exactly the text runtimeErrorText builds. It shows that text as plain text
    // rather than rich text, and, having no parent and being application modal, it blocks every
    // window of the program.
    void box()
    {
        auto box = app::runtimeErrorBox(6, "调用DLL命令后发现堆栈错误");
        QCOMPARE(box->windowTitle(), QStringLiteral("错误"));
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
        QVERIFY(!box->parentWidget());
        QCOMPARE(box->windowModality(), Qt::ApplicationModal);
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QCOMPARE(box->text(), app::runtimeErrorText(6, "调用DLL命令后发现堆栈错误"));
    }
};

QTEST_MAIN(TestErrorReport)
#include "tst_errorreport.moc"
