// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "kit/runtimeerror.h"
#include "mainwindow/mainwindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <stdexcept>

using namespace mainwindow;

namespace {

// Carries a runtime error report out of the reporter installed in initTestCase. Throwing it
// unwinds out of the code that reported, so failedCopyIsReported can catch it and check the code
// and the message.
struct ReportedError {
    std::int32_t code;
    std::string message;
};

QColor pixel(const QImage &img, int x, int y) { return img.pixelColor(x, y); }

// Pixels of exactly this colour in the rectangle.
int count(const QImage &img, const QRect &r, QColor c)
{
    // QRect's right() and bottom() are the last pixels inside it, so the loops run inclusive. For
    // example, QRect(0, 0, 528, 40) covers rows 0 to 39.
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += img.pixelColor(x, y) == c;
    return n;
}

} // namespace

// Each test gets a freshly loaded window from init and drops it in cleanup, so no test sees
// another's text, colour, size or focus.
class TestMainWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<kit::Window> m_window;

    // The controls the handlers work on, as the load kept them with the window.
    const Controls &c() { return *Controls::of(*m_window); }

    void resizeWindow(int w, int h)
    {
        // QWidget::resize clamps to the widget's minimum and maximum sizes, so the comparison
        // confirms that the exact size was taken before the layout is checked.
        m_window->widget()->resize(w, h);
        QCOMPARE(m_window->widget()->size(), QSize(w, h));
    }

    // RGB32 drops alpha, so pixelColor compares equal to plain opaque QColor values such as the
    // face colour or pure red.
    QImage render() { return m_window->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    void confirmWith(const QString &text, kit::ColorValue colour)
    {
        // The entry is known to be a QLineEdit here; the cast lets the test set its text directly.
        static_cast<QLineEdit *>(c().entry.widget())->setText(text);
        c().picker.setColor(colour);
        // Calls the handler directly instead of clicking, so tests that only care about the
        // drawing skip the mouse. The display starts hidden, so its visibility afterwards shows
        // that the confirmation ran.
        confirm(c());
        QVERIFY(c().display.isVisible());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Installed once for the whole run. Every report becomes an exception instead of whatever
        // the reporter would otherwise do.
        kit::setRuntimeErrorReporter([](std::int32_t code, const std::string &message) {
            throw ReportedError{code, message};
        });
    }

    void init()
    {
        kit::LoadResult r = load();
        QCOMPARE(int(r.error), int(kit::LoadError::None));
        m_window = std::move(r.window);
        QVERIFY(Controls::of(*m_window));
        // Grabs, focus checks and key clicks need a window that is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_window->widget()));
    }
    void cleanup() { m_window.reset(); }

    void initialLayout()
    {
        // The label is the full width, 40 pixels from the top and 10 from the bottom: 166 − 50 =
        // 116 high. The grip is 16 × 16 in the bottom-right corner at (528 − 16, 166 − 16).
        QCOMPARE(m_window->widget()->size(), QSize(528, 166));
        QCOMPARE(c().baseSurface.widget()->geometry(), QRect(0, 0, 528, 166));
        QCOMPARE(c().surface.widget()->geometry(), QRect(0, 0, 528, 166));
        QCOMPARE(c().display.widget()->geometry(), QRect(0, 40, 528, 116));
        // The point size is the label's height minus 50: 116 − 50 = 66.
        QCOMPARE(c().display.fontSize(), 66);
        QVERIFY(!c().display.isVisible());
        QCOMPARE(c().grip.widget()->geometry(), QRect(512, 150, 16, 16));
        QVERIFY(c().panel.isVisible());
        QCOMPARE(c().panel.widget()->geometry(), QRect(16, 24, 504, 120));
        // The panel's controls, where the user finds them in it.
        QCOMPARE(c().entry.widget()->geometry(), QRect(16, 24, 464, 32));
        // Panel coordinates. In the window the caption lies at (16 + 133, 24 + 68) = (149, 92),
        // which is where inputPanelLooksFlatOnTheSurface looks for its dark text.
        QCOMPARE(c().caption.widget()->geometry(), QRect(133, 68, 96, 32));
        QCOMPARE(c().picker.widget()->geometry(), QRect(232, 72, 56, 24));
        QCOMPARE(c().confirmButton.widget()->geometry(), QRect(301, 67, 144, 32));
        QCOMPARE(QString::fromStdString(c().display.text()), QStringLiteral("透明标签"));
    }

    void inputPanelLooksFlatOnTheSurface()
    {
        const QImage img = render();
        const QColor face = kit::faceColor();
        // The blank inside of the panel is the surface's own colour, its caption pure blue,
        // the label's text black on the face colour, and the edit box white.
        QCOMPARE(pixel(img, 30, 135), face);
        QCOMPARE(pixel(img, 250, 135), face);
        int blue = 0;
        // Counts strongly blue pixels with equal red and green in the strip along the panel's top,
        // which tolerates anti-aliased edges without a fixed shade.
        for (int y = 24; y < 40; ++y)
            for (int x = 16; x < 316; ++x) {
                const QColor c = pixel(img, x, y);
                blue += c.blue() - c.red() > 100 && c.red() == c.green();
            }
        QVERIFY(blue > 20);
        int dark = 0;
        // Rows 92..123 and columns 149..244 are the caption's rectangle in window coordinates.
        for (int y = 92; y < 124; ++y)
            for (int x = 149; x < 245; ++x)
                dark += qGray(img.pixel(x, y)) < 80;
        QVERIFY(dark > 20);
        // Two pixels in from the caption's corner there is no glyph, so the face colour shows
        // behind the label.
        QCOMPARE(pixel(img, 149 + 2, 92 + 2), face);
        // (260, 64) lies inside the entry, which spans (32, 48) to (495, 79) in the window.
        QCOMPARE(pixel(img, 260, 64), QColor(255, 255, 255));
        // The frame is drawn: something other than the face colour along its left edge.
        int edge = 0;
        for (int y = 60; y < 130; ++y)
            edge += pixel(img, 16, y) != face;
        // All 70 rows from 60 to 129 must differ from the face colour: the frame's left edge is
        // unbroken there.
        QCOMPARE(edge, 70);
    }

    void firstFocusIsThePicker()
    {
        QVERIFY(QTest::qWaitForWindowActive(m_window->widget()));
        // QTRY_COMPARE keeps processing events until focus settles, since activation and focus can
        // arrive after the window is exposed.
        QTRY_COMPARE(QApplication::focusWidget(), c().picker.widget());
        const auto cycle = m_window->focusCycle();
        QCOMPARE(cycle.size(), std::size_t(3));
        QCOMPARE(cycle[0], &c().picker);
        QCOMPARE(cycle[1], &c().confirmButton);
        QCOMPARE(cycle[2], &c().entry);
    }

    void layoutFollowsTheSize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("label");
        QTest::addColumn<int>("points");
        QTest::addColumn<QPoint>("grip");
        // Every row follows the same rules: label height = max(0, h − 50), points = max(0, label
        // height − 50), grip at (w − 16, h − 16). For example, 250 high gives 200 and 150.
        QTest::newRow("taller") << QSize(800, 250) << QRect(0, 40, 800, 200) << 150 << QPoint(784, 234);
        QTest::newRow("101 high: one point") << QSize(528, 101) << QRect(0, 40, 528, 51) << 1 << QPoint(512, 85);
        QTest::newRow("100 high: default height") << QSize(528, 100) << QRect(0, 40, 528, 50) << 0 << QPoint(512, 84);
        QTest::newRow("50 high: no label height") << QSize(300, 50) << QRect(0, 40, 300, 0) << 0 << QPoint(284, 34);
        QTest::newRow("below 50") << QSize(300, 20) << QRect(0, 40, 300, 0) << 0 << QPoint(284, 4);
        // The grip is not clamped to the window: 10 − 16 = −6 and 12 − 16 = −4.
        QTest::newRow("under 16") << QSize(10, 12) << QRect(0, 40, 10, 0) << 0 << QPoint(-6, -4);
        // 32627 − 50 = 32577 for the label, and 32577 − 50 = 32527 points.
        QTest::newRow("tallest") << QSize(120, 32627) << QRect(0, 40, 120, 32577) << 32527 << QPoint(104, 32611);
    }
    void layoutFollowsTheSize()
    {
        QFETCH(QSize, size);
        resizeWindow(size.width(), size.height());
        QCOMPARE(c().baseSurface.widget()->geometry(), QRect(QPoint(0, 0), size));
        QCOMPARE(c().surface.widget()->geometry(), QRect(QPoint(0, 0), size));
        QTEST(c().display.widget()->geometry(), "label");
        QTEST(c().display.fontSize(), "points");
        QFETCH(QPoint, grip);
        QCOMPARE(c().grip.widget()->geometry(), QRect(grip, QSize(16, 16)));
        // The input panel stays where it is.
        QCOMPARE(c().panel.widget()->geometry(), QRect(16, 24, 504, 120));
    }

    void emHeight_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("pixels");
        // Pixel size is points × 96 / 72, rounded: 66 → 88, 150 → 200, and 1 → 1.33 → 1. This
        // holds only at the 96 DPI checked below.
        QTest::newRow("66 points") << 166 << 88;
        QTest::newRow("150 points") << 250 << 200;
        QTest::newRow("1 point") << 101 << 1;
    }
    void emHeight()
    {
        QFETCH(int, height);
        // The expected pixel sizes assume 96 logical DPI, so a different screen would fail here
        // rather than in the comparison.
        QCOMPARE(c().display.widget()->logicalDpiY(), 96);
        resizeWindow(528, height);
        const QFont f = c().display.font();
        QTEST(f.pixelSize(), "pixels");
        QCOMPARE(f.family(), QApplication::font().family());
        QCOMPARE(f.weight(), QApplication::font().weight());
        QCOMPARE(f.italic(), QApplication::font().italic());
    }

    void defaultHeightAtZeroPoints()
    {
        // 90 − 50 = 40 for the label, and 40 − 50 is negative, so the size is clamped to 0. At 0
        // the display uses the application font unchanged.
        resizeWindow(528, 90);
        QCOMPARE(c().display.fontSize(), 0);
        QCOMPARE(c().display.font(), QApplication::font());
    }

    void confirmCommand_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<uint>("colour");
        // Black is not used, so a colour that was never applied would show up in the colour check.
        QTest::newRow("empty text") << QString() << 0x0000FFu;
        QTest::newRow("cjk and latin") << QStringLiteral("大字 BigText") << 0x00FF00u;
        QTest::newRow("kept exactly, spaces and markup")
            << QStringLiteral("  <b>&amp; & a\tb</b>  ") << 0x123456u;
    }
    void confirmCommand()
    {
        QFETCH(QString, text);
        QFETCH(uint, colour);
        // 300 − 50 gives a 250-high label and 200 points, which shows that confirming keeps the
        // size-driven layout.
        resizeWindow(600, 300);
        static_cast<QLineEdit *>(c().entry.widget())->setText(text);
        c().picker.setColor(colour);
        QTest::mouseClick(c().confirmButton.widget(), Qt::LeftButton);
        // The text must come back exactly as typed: no trimming, no markup handling, and tabs
        // kept.
        QCOMPARE(QString::fromStdString(c().display.text()), text);
        QCOMPARE(c().display.textColor(), kit::ColorValue(colour));
        QVERIFY(!c().panel.isVisible());
        QVERIFY(!c().entry.widget()->isVisible());
        QVERIFY(!c().confirmButton.widget()->isVisible());
        QCOMPARE(c().display.widget()->geometry(), QRect(0, 40, 600, 250));
        QCOMPARE(c().display.fontSize(), 200);
        // Only the surface remains for Tab.
        QVERIFY(m_window->focusCycle().empty());
    }

    void untouchedPickerGivesBlack()
    {
        static_cast<QLineEdit *>(c().entry.widget())->setText(QStringLiteral("x"));
        // The picker's colour is never set, so the confirmed text takes the picker's starting
        // value.
        QTest::mouseClick(c().confirmButton.widget(), Qt::LeftButton);
        QCOMPARE(c().display.textColor(), kit::ColorValue(0));
    }

    void failedCopyIsReported()
    {
        static_cast<QLineEdit *>(c().entry.widget())->setText(QStringLiteral("大字ab"));
        try {
            // Replaces the copy of the entry's text with one that fails to allocate, so confirm's
            // failure path runs.
            confirm(c(), [](const kit::EditBox &) -> std::string { throw std::bad_alloc(); });
            // Reached only if confirm returned without reporting.
            QFAIL("the failure went unreported");
        } catch (const ReportedError &e) {
            QCOMPARE(e.code, 0);
            // 3 + 3 + 1 + 1 bytes of UTF-8, and one for the terminator.
            QCOMPARE(QString::fromStdString(e.message), QStringLiteral("分配 9 字节内存失败!"));
        }
    }

    void shownLabelDrawsOverTheSurface()
    {
        const QColor red(255, 0, 0);
        resizeWindow(528, 166);
        // With 66 points (88 px) in a 116-high label, the two glyphs leave plenty of face colour
        // around them.
        confirmWith(QStringLiteral("大字"), kit::rgb(255, 0, 0));
        const QImage img = render();
        const QRect label(0, 40, 528, 116);
        QVERIFY(count(img, label, red) > 500);
        // Nothing of the text outside the label, and the face colour shows around the glyphs.
        QCOMPARE(count(img, QRect(0, 0, 528, 40), red), 0);
        QCOMPARE(count(img, QRect(0, 156, 528, 10), red), 0);
        QCOMPARE(pixel(img, 2, 60), kit::faceColor());
        // The grip still shows in the corner: its lower rows are outside the label, and its
        // upper rows show through the label where no glyph is.
        QVERIFY(pixel(img, 527, 165) != kit::faceColor() || pixel(img, 526, 165) != kit::faceColor());
        int gripPixels = 0;
        // Row 152 is inside the label (which ends at row 155) but within the grip (rows 150–165).
        for (int x = 512; x < 528; ++x)
            gripPixels += pixel(img, x, 152) != kit::faceColor();
        QVERIFY(gripPixels > 0);
    }

    void tallTextIsCutAtTheLabelsEdges()
    {
        const QColor blue(0, 0, 255);
        // 1000 − 50 = 950 for the label, and 950 − 50 = 950 points as well; the glyph's height
        // exceeds the label's.
        resizeWindow(528, 1000); // a 1200 px em in a 950 px label
        confirmWith(QStringLiteral("█"), kit::rgb(0, 0, 255)); // a full block reaches above the ascent and below the descent
        const QImage img = render();
        QCOMPARE(count(img, QRect(0, 0, 528, 40), blue), 0);
        // The label ends at row 989, so rows 990–999 must stay free of blue.
        QCOMPARE(count(img, QRect(0, 990, 528, 10), blue), 0);
        // Ink on both the first row (40) and the last row (989) shows that the block was cut at
        // the edges, not shrunk to fit.
        QVERIFY(count(img, QRect(0, 40, 528, 1), blue) > 0);
        QVERIFY(count(img, QRect(0, 989, 528, 1), blue) > 0);
    }

    void wideTextIsCentredAndCutAtBothSides()
    {
        const QColor black(0, 0, 0);
        resizeWindow(300, 166);
        // 40 glyphs at 88 px are far wider than the 300-pixel label, so the text overflows on both
        // sides.
        confirmWith(QString(40, QChar(u'田')), 0);
        const QImage img = render();
        const QRect label(0, 40, 300, 116);
        int left = 0, right = 0;
        for (int y = label.top(); y <= label.bottom(); ++y) {
            left += pixel(img, 0, y) == black;
            right += pixel(img, 299, y) == black;
        }
        QVERIFY(left > 0);
        QVERIFY(right > 0);
        // Centred: the two halves carry about the same ink.
        const int a = count(img, QRect(0, 40, 150, 116), black);
        const int b = count(img, QRect(150, 40, 150, 116), black);
        // Allows a difference of one tenth of the total ink.
        QVERIFY2(qAbs(a - b) <= (a + b) / 10, qPrintable(QStringLiteral("%1 vs %2").arg(a).arg(b)));
    }

    void emptyTextDrawsNothing()
    {
        confirmWith(QString(), 0);
        const QImage img = render();
        // Rows 40–149 only: the grip starts at row 150 and may contain dark pixels.
        QCOMPARE(count(img, QRect(0, 40, 528, 110), QColor(0, 0, 0)), 0);
    }

    void escFromEachFocusableControlCloses_data()
    {
        QTest::addColumn<int>("tabs");
        QTest::newRow("colour picker") << 0;
        QTest::newRow("button") << 1;
        QTest::newRow("edit box") << 2;
    }
    void escFromEachFocusableControlCloses()
    {
        QFETCH(int, tabs);
        QVERIFY(QTest::qWaitForWindowActive(m_window->widget()));
        QTRY_VERIFY(QApplication::focusWidget());
        // Each Tab moves focus one step along the focus cycle, so after n tabs focus should be on
        // entry n of the cycle.
        for (int i = 0; i < tabs; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), m_window->focusCycle()[std::size_t(tabs)]->widget());
        bool destroyed = false;
        // The lambda refers to a local variable, and the window is destroyed before this test
        // returns.
        m_window->onDestroyed = [&] { destroyed = true; };
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // Polls with event processing, so a destruction that is posted to the event loop still
        // counts.
        QTRY_VERIFY(destroyed);
    }
};

// Creates the QApplication and runs each private slot in turn, with init before each test function
// and cleanup after it.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
