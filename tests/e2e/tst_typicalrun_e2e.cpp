// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A user's typical run on a real X server with a window manager, with real pointer and keyboard
// input: type a text, pick its colour in the picker's palette, confirm, and see the text across
// the window in exactly that colour; then resize with the grip, move the window and leave with
// Esc. Also the palette's endings that must not reach the window: a click on 确认 and Esc; and
// keys typed ahead of the colour dialog, which must reach it.

#include "drag.h"
#include "mainwindowplaces.h"
#include "pixels.h"
#include "program.h"
#include "xconnection.h"
#include "xinput.h"

#include <QTest>

#include <memory>

using namespace e2e;

namespace {

// Inside the picker's swatch, clear of its focus rectangle.
QPoint pickerSwatch()
{
    const QRect picker = mainWindow().picker;
    return {picker.left() + 20, picker.top() + 12};
}

constexpr int RedCell = 12;
constexpr int BlueCell = 9;
constexpr QRgb Red = qRgb(255, 0, 0);
const QString Text = QStringLiteral("Hi 大字");

bool isWhite(QRgb c)
{
    return c == qRgb(255, 255, 255);
}

// The rows of the display label's text: the bounding box of everything that is not the face
// colour in the label's band, and whether each of those pixels is the text colour or a blend of
// it with the face colour (the glyphs' smoothed edges).
struct TextPixels {
    QRect bounds;
    int exact = 0;
    QString fault;
};

TextPixels textPixels(const QImage &shown, const QRect &band, QRgb face, QRgb color)
{
    TextPixels t;
    // The grip in the window's corner lies partly in the band.
    const QRect grip = mainWindow().gripAt(shown.size());
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x) {
            const QRgb c = shown.pixel(x, y);
            if (c == face || grip.contains(x, y))
                continue;
            t.bounds |= QRect(x, y, 1, 1);
            if (c == color) {
                ++t.exact;
                continue;
            }
            // The smoothed edge of a glyph: every channel between the face's and the colour's (the
            // blend need not be linear), channels with the same start and end alike.
            const int v[3] = {qRed(c), qGreen(c), qBlue(c)};
            const int f[3] = {qRed(face), qGreen(face), qBlue(face)};
            const int k[3] = {qRed(color), qGreen(color), qBlue(color)};
            bool blend = true;
            for (int i = 0; i < 3; ++i) {
                blend = blend && v[i] >= std::min(f[i], k[i]) - 2 && v[i] <= std::max(f[i], k[i]) + 2;
                for (int j = 0; j < i; ++j)
                    if (f[i] == f[j] && k[i] == k[j])
                        blend = blend && std::abs(v[i] - v[j]) <= 3;
            }
            if (!blend && t.fault.isEmpty())
                t.fault = QStringLiteral("(%1, %2) is #%3, neither the text colour nor a blend of it with the surface")
                              .arg(x).arg(y).arg(c & 0xFFFFFF, 6, 16, QLatin1Char('0'));
        }
    return t;
}

} // namespace

class TypicalRunE2E : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void typicalRun();
    void clickOnConfirmOnlyClosesThePalette();
    void escapeClosesThePaletteNotTheWindow();
    void keysTypedAheadReachTheColourDialog_data();
    void keysTypedAheadReachTheColourDialog();

private:
    QImage screen() const { return m_program->screen(); }
    QPoint toRoot(QPoint local) const { return m_program->toRoot(local); }
    const TopLevel &window() const { return m_program->window(); }
    bool paletteOpen() const;
    bool panelShown() const;
    void openPalette();
    void drag(QPoint from, QPoint delta, const QRect &expected);

    std::unique_ptr<XConnection> m_x;
    std::unique_ptr<XInput> m_input;
    std::unique_ptr<Program> m_program;
    QRgb m_face = 0;
};

void TypicalRunE2E::initTestCase()
{
    m_x = std::make_unique<XConnection>();
    m_input = std::make_unique<XInput>(*m_x);
    const QString problem = endToEndProblem(*m_x, m_input.get());
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // Keys of their own for the Chinese characters, so that none is lost while typing.
    QVERIFY(m_input->addKeysFor(Text));
}

void TypicalRunE2E::init()
{
    m_program = std::make_unique<Program>(*m_x);
    const QString fault = m_program->start();
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    m_face = m_program->face();
}

void TypicalRunE2E::cleanup()
{
    if (QTest::currentTestFailed())
        releaseEverything(*m_input);
    m_program.reset();
}

// The palette is shown where it opens: its red and blue cells are on the screen.
bool TypicalRunE2E::paletteOpen() const
{
    const QRect window = m_program->geometry();
    const QImage red = m_x->grab(QRect(window.topLeft() + paletteCell(RedCell) - QPoint(3, 3), QSize(6, 6)));
    const QImage blue = m_x->grab(QRect(window.topLeft() + paletteCell(BlueCell) - QPoint(3, 3), QSize(6, 6)));
    return countPixels(red, red.rect(), [](QRgb c) { return c == Red; }) == 36
        && countPixels(blue, blue.rect(), [](QRgb c) { return c == qRgb(0, 0, 255); }) == 36;
}

bool TypicalRunE2E::panelShown() const
{
    return countPixels(screen(), mainWindow().editBox.adjusted(4, 4, -4, -4), isWhite) > 1000;
}

// The palette opens on the release of the button, not on the press.
void TypicalRunE2E::openPalette()
{
    m_input->movePointer(toRoot(mainWindow().picker.center()));
    m_input->pressButton();
    QVERIFY2(m_program->settle(), "the press was not handled");
    QVERIFY2(!paletteOpen(), "the palette opened on the press");
    m_input->releaseButton();
    QTRY_VERIFY_WITH_TIMEOUT(paletteOpen(), 3000);
}

// Drags in five steps, releasing once the window has followed to the expected place. Keys sent
// while the window manager still holds its grab would go to it: the drag ends once the pointer
// is free.
void TypicalRunE2E::drag(QPoint from, QPoint delta, const QRect &expected)
{
    DragSteps steps;
    steps.count = 5;
    e2e::drag(*m_program, *m_input, from, delta, steps, [&] { return m_program->geometry() == expected; });
}

void TypicalRunE2E::typicalRun()
{
    const QSize startSize = mainWindow().size;
    const QSize screenSize = m_x->screenSize();
    const QPoint centred((screenSize.width() - startSize.width()) / 2, (screenSize.height() - startSize.height()) / 2);
    QCOMPARE(m_program->geometry(), QRect(centred, startSize));
    QVERIFY(panelShown());

    // The text, typed into the edit box after a click on it.
    m_input->click(toRoot(mainWindow().editBox.center()));
    // The keys must not overtake the click, which the window manager holds until it has seen it.
    QVERIFY2(m_program->settle(), "the click was not handled");
    QVERIFY(m_input->type(Text));
    QTRY_VERIFY_WITH_TIMEOUT(
        countPixels(screen(), mainWindow().editBox.adjusted(4, 4, -4, -4), [](QRgb c) { return qGray(c) < 100; }) > 40, 3000);

    // 红色 from the palette; the picker's swatch shows it once the palette is gone.
    QCOMPARE(screen().pixel(pickerSwatch()), qRgb(0, 0, 0));
    openPalette();
    if (QTest::currentTestFailed())
        return;
    m_input->click(toRoot(paletteCell(RedCell)));
    QTRY_VERIFY_WITH_TIMEOUT(!paletteOpen(), 3000);
    QTRY_COMPARE_WITH_TIMEOUT(screen().pixel(pickerSwatch()), Red, 3000);

    // 确认: the panel goes, the text shows across the window in red, in rows 40 to H - 11.
    m_input->click(toRoot(mainWindow().button.center()));
    QTRY_VERIFY_WITH_TIMEOUT(!panelShown(), 3000);
    QVERIFY2(m_program->settle(), "the click was not handled");
    QImage shown = screen();
    const QRect grip = mainWindow().grip();
    const QRect band(0, 40, startSize.width(), startSize.height() - 50);
    TextPixels text = textPixels(shown, band, m_face, Red);
    QVERIFY2(text.fault.isEmpty(), qPrintable(text.fault));
    QVERIFY2(text.exact > 300, qPrintable(QString::number(text.exact)));
    // Centred across the width, at 66 points (an em of 88 pixels).
    QVERIFY2(std::abs(text.bounds.center().x() - startSize.width() / 2) <= 12, qPrintable(QString::number(text.bounds.center().x())));
    QVERIFY2(text.bounds.height() > 55 && text.bounds.height() <= 88, qPrintable(QString::number(text.bounds.height())));
    const int confirmedHeight = text.bounds.height();
    // Outside the band only the surface and the grip: no trace of the panel.
    for (int y = 0; y < startSize.height(); ++y)
        for (int x = 0; x < startSize.width(); ++x)
            if (!band.contains(x, y) && !grip.contains(x, y))
                QVERIFY2(shown.pixel(x, y) == m_face, qPrintable(QStringLiteral("(%1, %2) is not the surface").arg(x).arg(y)));
    QCOMPARE(countPixels(shown, QRect(QPoint(0, 0), startSize), [](QRgb c) { return qBlue(c) > 150 && qRed(c) < 110; }), 0);

    // The grip's lower rows, below the label: the text grows with the window (316 points, an
    // em of 421 pixels, taller than the label, so the glyphs are cut at its top and bottom).
    const QRect start = window().geometry();
    const QSize large = startSize + QSize(400, 250);
    drag(toRoot(QPoint(startSize.width() - 6, startSize.height() - 4)), QPoint(400, 250), QRect(start.topLeft(), large));
    QTRY_COMPARE_WITH_TIMEOUT(window().geometry(), QRect(start.topLeft(), large), 3000);
    const QRect largeBand(0, 40, large.width(), large.height() - 50);
    QTRY_VERIFY_WITH_TIMEOUT(textPixels(screen(), largeBand, m_face, Red).bounds.height() > 2 * confirmedHeight, 3000);
    shown = screen();
    text = textPixels(shown, largeBand, m_face, Red);
    QVERIFY2(text.fault.isEmpty(), qPrintable(text.fault));
    QVERIFY2(std::abs(text.bounds.center().x() - large.width() / 2) <= 25, qPrintable(QString::number(text.bounds.center().x())));
    QCOMPARE(countPixels(shown, QRect(0, 0, large.width(), 40), [this](QRgb c) { return c != m_face; }), 0);
    QCOMPARE(countPixels(shown, QRect(0, large.height() - 10, large.width() - 16, 10), [this](QRgb c) { return c != m_face; }), 0);

    // The top band moves the window.
    drag(toRoot(QPoint(300, 10)), QPoint(-150, -100), QRect(start.topLeft() - QPoint(150, 100), large));
    QTRY_COMPARE_WITH_TIMEOUT(window().geometry(), QRect(start.topLeft() - QPoint(150, 100), large), 3000);

    m_input->tapKey("Escape");
    QVERIFY2(m_program->process().waitForExit(5000), "Esc did not end the program");
    QVERIFY(m_program->process().exitedNormally());
    QCOMPARE(m_program->process().exitCode(), 0);
}

void TypicalRunE2E::clickOnConfirmOnlyClosesThePalette()
{
    openPalette();
    if (QTest::currentTestFailed())
        return;
    // The click ends the palette with cancel and goes no further.
    m_input->click(toRoot(mainWindow().button.center()));
    QTRY_VERIFY_WITH_TIMEOUT(!paletteOpen(), 3000);
    QVERIFY2(m_program->settle(), "the click was not handled");
    QVERIFY2(panelShown(), "the click that closed the palette also confirmed");
    QCOMPARE(screen().pixel(pickerSwatch()), qRgb(0, 0, 0));

    // The second click confirms.
    m_input->click(toRoot(mainWindow().button.center()));
    QTRY_VERIFY_WITH_TIMEOUT(!panelShown(), 3000);
}

void TypicalRunE2E::escapeClosesThePaletteNotTheWindow()
{
    openPalette();
    if (QTest::currentTestFailed())
        return;
    m_input->tapKey("Escape");
    QTRY_VERIFY_WITH_TIMEOUT(!paletteOpen(), 3000);
    // A program that is ending answers no more.
    QVERIFY2(m_program->settle() && m_program->process().isRunning(), "Esc on the palette ended the program");
    QVERIFY(window().isViewable());
    QVERIFY(panelShown());

    m_input->tapKey("Escape");
    QVERIFY2(m_program->process().waitForExit(5000), "the second Esc did not end the program");
    QVERIFY(m_program->process().exitedNormally());
    QCOMPARE(m_program->process().exitCode(), 0);
}

void TypicalRunE2E::keysTypedAheadReachTheColourDialog_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QRgb>("swatch");
    // Where the picker was black, Qt's dialog opens on white, and Enter confirms that. Windows'
    // dialog opens on black, which Enter confirms alike: there the key shows by the dialog's end.
    const bool windowsDialog = Program::builtProgram().endsWith(QLatin1String(".exe"));
    QTest::newRow("Esc cancels") << "Escape" << qRgb(0, 0, 0);
    QTest::newRow("Enter confirms") << "Return" << (windowsDialog ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
}

// Enter on 其它颜色... opens the colour dialog, and the next key follows at once, before the window
// manager can have given the dialog the focus: it still reaches the dialog.
void TypicalRunE2E::keysTypedAheadReachTheColourDialog()
{
    QFETCH(QString, key);
    QFETCH(QRgb, swatch);
    openPalette();
    if (QTest::currentTestFailed())
        return;
    m_input->movePointer(toRoot(paletteCustomEntry()));
    QVERIFY2(m_program->settle(), "the pointer's arrival was not handled");
    m_input->tapKey("Return");
    m_input->tapKey(key.toLatin1().constData());
    QVERIFY2(m_program->settle(), "the keys were not handled");

    // The dialog and the palette have gone, and the main window has the focus again.
    const qint64 pid = m_program->process().programPid();
    QTRY_VERIFY_WITH_TIMEOUT(TopLevel::ofProcess(*m_x, pid).size() == 1 && window().hasInputFocus(), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(screen().pixel(pickerSwatch()), swatch, 3000);

    // The program has taken the focus back as well (under Wine, the Windows program learns of it
    // only from the focus event), so the next Esc goes to the main window.
    QVERIFY2(m_program->settle(), "the focus change was not handled");
    m_input->tapKey("Escape");
    QVERIFY2(m_program->process().waitForExit(5000), "Esc did not end the program");
    QCOMPARE(m_program->process().exitCode(), 0);
}

QTEST_GUILESS_MAIN(TypicalRunE2E)
#include "tst_typicalrun_e2e.moc"
