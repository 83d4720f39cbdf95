// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What only the Windows build has, run under Wine on a real X server with a window manager.
// Windows' own colour dialog: its title in the user's language, Esc, a basic colour that shows in
// the picker and in the text, custom colours that last for the run and no longer, and nothing of
// the program's lying over it. Wine's dialog takes its colours from the mouse (its grids have no
// keyboard), its fields and buttons from the keyboard. And a start-up that cannot start its
// platform (the portable folder copied in part, without platforms\qwindows.dll): a program
// without a console shows the user a message box worded for Windows, and ends with status -1
// once it is closed.

#include "appprocess.h"
#include "drag.h"
#include "mainwindowplaces.h"
#include "pixels.h"
#include "program.h"
#include "xconnection.h"
#include "xinput.h"

#include <QColor>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using namespace e2e;

namespace {

// Inside the picker's swatch, clear of its focus rectangle.
QPoint pickerSwatch()
{
    const QRect picker = mainWindow().picker;
    return {picker.left() + 20, picker.top() + 12};
}

// A basic colour of the dialog (row 2, column 6 of its grid), found on screen by its colour.
constexpr QRgb BasicColour = qRgb(0, 128, 192);
// A custom colour that nothing else in the dialog shows.
constexpr QRgb CustomColour = qRgb(18, 52, 86);

// Colours of the palette's cells that the dialog's basic form shows nowhere: 粉红, 桃红, 藏蓝, 嫩绿,
// 紫色 and 天蓝.
constexpr QRgb PaletteOnlyColours[] = {qRgb(255, 168, 255), qRgb(255, 80, 128), qRgb(88, 48, 224),
                                       qRgb(128, 224, 0), qRgb(144, 0, 255), qRgb(0, 136, 255)};

// The centre of the dialog's OK or Cancel button, which sit side by side at the bottom of its
// basic form. Wine lays the dialog out in dialog units, which grow with its font, so they are at
// the same fractions of its client area in every language.
QPoint dialogButton(const QRect &client, bool ok)
{
    return client.topLeft() + QPoint(qRound(client.width() * (ok ? 0.19 : 0.55)), qRound(client.height() * 0.94));
}

// The area of the image in that colour, as a rectangle around all its pixels.
QRect areaOf(const QImage &image, QRgb colour)
{
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour)
                area |= QRect(x, y, 1, 1);
    return area;
}

} // namespace

class WindowsE2E : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void titleIsInTheUsersLanguage_data();
    void titleIsInTheUsersLanguage();
    void escapeKeepsThePickersColour();
    void basicColourShowsInPickerAndText();
    void customColoursLastForTheRun();
    void dialogLiesAboveThePalette_data();
    void dialogLiesAboveThePalette();
    void missingPlatformPluginIsShownInABox();

private:
    void start(const QString &lang = QStringLiteral("C.UTF-8"));
    // Opens the dialog through the palette's custom entry and returns its window once it has
    // the focus. The palette's window is noted while it is open.
    std::optional<TopLevel> openDialog();
    bool dialogGone() const;
    QRgb swatch() const { return m_program->screen().pixel(pickerSwatch()); }

    std::unique_ptr<XConnection> m_x;
    std::unique_ptr<XInput> m_input;
    std::unique_ptr<Program> m_program;
    WindowId m_palette = 0;
};

void WindowsE2E::initTestCase()
{
    if (!Program::builtProgram().endsWith(QLatin1String(".exe")))
        QSKIP("drives the Windows build: BIGTEXT_E2E_PROGRAM names no .exe");
    m_x = std::make_unique<XConnection>();
    m_input = std::make_unique<XInput>(*m_x);
    const QString problem = endToEndProblem(*m_x, m_input.get());
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void WindowsE2E::cleanup()
{
    if (QTest::currentTestFailed())
        releaseEverything(*m_input);
    m_program.reset();
}

// Wine takes the Windows locale from the C library's: the tests' own locales are in LOCPATH.
void WindowsE2E::start(const QString &lang)
{
    m_program = std::make_unique<Program>(*m_x);
    m_program->process().setEnvironment(QStringLiteral("LANG"), lang);
    m_program->process().unsetEnvironment(QStringLiteral("LC_ALL"));
    m_program->process().unsetEnvironment(QStringLiteral("LANGUAGE"));
    const QString fault = m_program->start();
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

std::optional<TopLevel> WindowsE2E::openDialog()
{
    const QPoint picker = m_program->toRoot(mainWindow().picker.center());
    m_input->click(picker);
    // The palette is up once its red cell shows (index 12, 红色).
    if (!waitUntil([&] { return m_program->screen().pixel(paletteCell(12)) == qRgb(255, 0, 0); }, 5000))
        return std::nullopt;
    m_palette = m_x->topmostAt(m_program->toRoot(paletteCell(12)));
    m_input->waitUntilPressIsSingle();
    m_input->click(m_program->toRoot(paletteCustomEntry()));
    const qint64 pid = m_program->process().programPid();
    std::optional<TopLevel> dialog = TopLevel::waitFor(*m_x, pid, 10000, [](const TopLevel &w) { return !w.netWmName().isEmpty(); });
    if (dialog && !waitUntil([&] { return dialog->hasInputFocus(); }, 5000))
        return std::nullopt;
    return dialog;
}

bool WindowsE2E::dialogGone() const
{
    const qint64 pid = m_program->process().programPid();
    return waitUntil([&] { return TopLevel::ofProcess(*m_x, pid).size() == 1 && m_program->window().hasInputFocus(); }, 5000);
}

void WindowsE2E::titleIsInTheUsersLanguage_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("title");
    QTest::newRow("English") << "C.UTF-8" << "Color";
    QTest::newRow("Chinese") << "zh_CN.UTF-8" << "颜色";
}

void WindowsE2E::titleIsInTheUsersLanguage()
{
    QFETCH(QString, lang);
    QFETCH(QString, title);
    start(lang);
    if (QTest::currentTestFailed())
        return;
    const std::optional<TopLevel> dialog = openDialog();
    QVERIFY2(dialog, "no colour dialog came up with the focus");
    QCOMPARE(dialog->netWmName(), title);
    m_input->tapKey("Escape");
    QVERIFY2(dialogGone(), "Esc did not end the dialog");
}

void WindowsE2E::escapeKeepsThePickersColour()
{
    start();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(swatch(), qRgb(0, 0, 0));
    const std::optional<TopLevel> dialog = openDialog();
    QVERIFY2(dialog, "no colour dialog came up with the focus");
    // A colour chosen in the dialog, then Esc: nothing of it reaches the picker.
    const QImage shown = m_x->grab(dialog->geometry());
    const QRect basic = areaOf(shown, BasicColour);
    QVERIFY(basic.isValid());
    m_input->click(dialog->geometry().topLeft() + basic.center());
    QVERIFY2(m_program->settle(), "the click was not handled");
    m_input->tapKey("Escape");
    QVERIFY2(dialogGone(), "Esc did not end the dialog");
    QVERIFY2(m_program->settle(), "the end of the dialog was not handled");
    QCOMPARE(swatch(), qRgb(0, 0, 0));
}

void WindowsE2E::basicColourShowsInPickerAndText()
{
    start();
    if (QTest::currentTestFailed())
        return;
    // A text to show.
    m_input->click(m_program->toRoot(mainWindow().editBox.center()));
    QVERIFY2(m_program->settle(), "the click was not handled");
    QVERIFY(m_input->type(QStringLiteral("HHH")));
    QVERIFY2(m_program->settle(), "the keys were not handled");
    const std::optional<TopLevel> dialog = openDialog();
    QVERIFY2(dialog, "no colour dialog came up with the focus");
    const QRect basic = areaOf(m_x->grab(dialog->geometry()), BasicColour);
    QVERIFY(basic.isValid());
    m_input->click(dialog->geometry().topLeft() + basic.center());
    QVERIFY2(m_program->settle(), "the click was not handled");
    m_input->tapKey("Return");
    QVERIFY2(dialogGone(), "Enter did not end the dialog");
    QTRY_COMPARE_WITH_TIMEOUT(swatch(), BasicColour, 3000);

    // 确认: the text is drawn in that colour.
    m_input->click(m_program->toRoot(mainWindow().button.center()));
    const QRect band(0, 40, mainWindow().size.width(), mainWindow().size.height() - 50);
    QTRY_VERIFY_WITH_TIMEOUT(countPixels(m_program->screen(), band, [](QRgb c) { return c == BasicColour; }) > 200, 5000);
}

void WindowsE2E::customColoursLastForTheRun()
{
    start();
    if (QTest::currentTestFailed())
        return;
    std::optional<TopLevel> dialog = openDialog();
    QVERIFY2(dialog, "no colour dialog came up with the focus");
    QVERIFY2(!areaOf(m_x->grab(dialog->geometry()), CustomColour).isValid(), "the custom colours do not start white");
    // The expanded form, red, green and blue typed into its fields, and "Add to Custom Colors".
    m_input->tapKey("d", Qt::AltModifier);
    m_input->tapKey("r", Qt::AltModifier);
    for (const char *key : {"1", "8", "Tab", "5", "2", "Tab", "8", "6"})
        m_input->tapKey(key);
    m_input->tapKey("a", Qt::AltModifier);
    m_input->tapKey("Return");
    QVERIFY2(dialogGone(), "Enter did not end the dialog");
    QTRY_COMPARE_WITH_TIMEOUT(swatch(), CustomColour, 3000);

    // The next dialog of the run shows it among its custom colours.
    dialog = openDialog();
    QVERIFY2(dialog, "the second colour dialog did not come up with the focus");
    QVERIFY2(areaOf(m_x->grab(dialog->geometry()), CustomColour).isValid(), "the custom colour is gone");
    m_input->tapKey("Escape");
    QVERIFY2(dialogGone(), "Esc did not end the dialog");

    // A new run starts white again.
    m_input->tapKey("Escape");
    QVERIFY2(m_program->process().waitForExit(10000), "Esc did not end the program");
    start();
    if (QTest::currentTestFailed())
        return;
    dialog = openDialog();
    QVERIFY2(dialog, "no colour dialog came up with the focus");
    QVERIFY2(!areaOf(m_x->grab(dialog->geometry()), CustomColour).isValid(), "a custom colour outlived its run");
    m_input->tapKey("Escape");
    QVERIFY2(dialogGone(), "Esc did not end the dialog");
}

void WindowsE2E::dialogLiesAboveThePalette_data()
{
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QRgb>("chosen");
    QTest::newRow("OK") << true << BasicColour;
    QTest::newRow("Cancel") << false << qRgb(0, 0, 0);
}

// The palette stays on screen beneath the dialog. Where the two overlap, and where the dialog
// overlaps the main window, the dialog is uppermost; nothing of the palette shows through it;
// and a click on its OK or Cancel button ends it as that button does.
void WindowsE2E::dialogLiesAboveThePalette()
{
    QFETCH(bool, ok);
    QFETCH(QRgb, chosen);
    start();
    if (QTest::currentTestFailed())
        return;
    const std::optional<TopLevel> dialog = openDialog();
    QVERIFY2(dialog, "no colour dialog came up with the focus");
    const TopLevel palette(*m_x, m_palette);
    QVERIFY2(palette.isViewable(), "the palette did not stay on screen");
    const QRect overlap = dialog->frameGeometry().intersected(palette.geometry());
    QVERIFY2(!overlap.isEmpty(), "the dialog does not overlap the palette: this test shows nothing");
    QCOMPARE(m_x->topmostAt(overlap.center()), dialog->frame());
    QCOMPARE(m_x->topmostAt(dialog->geometry().center()), dialog->frame());
    const QImage shown = m_x->grab(dialog->geometry());
    for (const QRgb colour : PaletteOnlyColours)
        QVERIFY2(!areaOf(shown, colour).isValid(), qPrintable(QStringLiteral("the palette's %1 shows through the dialog").arg(QColor(colour).name())));

    // A basic colour, then the button.
    const QRect basic = areaOf(shown, BasicColour);
    QVERIFY(basic.isValid());
    m_input->click(dialog->geometry().topLeft() + basic.center());
    QVERIFY2(m_program->settle(), "the click was not handled");
    m_input->click(dialogButton(dialog->geometry(), ok));
    QVERIFY2(dialogGone(), "the click on the button did not end the dialog");
    QTRY_COMPARE_WITH_TIMEOUT(swatch(), chosen, 3000);
}

void WindowsE2E::missingPlatformPluginIsShownInABox()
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

QTEST_GUILESS_MAIN(WindowsE2E)
#include "tst_windows_e2e.moc"
