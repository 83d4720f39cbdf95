// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program on a high-density screen: a private 3840 x 2160 virtual X server without a window
// manager, the program at device pixel ratio 2 (QT_SCALE_FACTOR=2). The window keeps its logical
// size and centring in device pixels, the grip shows every pixel of its 32 x 32 source, and the
// palette opens right under the picker, on a click and on Alt+Down.

#include "appprocess.h"
#include "toplevel.h"
#include "xconnection.h"
#include "xinput.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <memory>
#include <optional>

using namespace e2e;

namespace {

constexpr int Ratio = 2;
constexpr QSize ScreenSize(3840, 2160);
// The window and the picker in device pixels: 528 x 166 centred on the logical 1920 x 1080.
constexpr QRect WindowRect(1392, 914, 1056, 332);
constexpr QRect Picker1((16 + 232) * Ratio, (24 + 72) * Ratio, 56 * Ratio, 24 * Ratio);
constexpr QPoint BareSurface(8, 8);

// The palette's cell centre, from its top-left corner: frame and margin 6, cells of 18.
constexpr QPoint cellCentre(int index)
{
    return QPoint(6 + (index % 7) * 18 + 9, 6 + (index / 7) * 18 + 9) * Ratio;
}

// The grip picture blended over the face colour, channel by channel, truncated.
QImage blendedGrip(QRgb face)
{
    const QImage picture = QImage(QStringLiteral(BIGTEXT_GRIP_PNG)).convertToFormat(QImage::Format_ARGB32);
    QImage out(picture.size(), QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            const int a = qAlpha(p);
            auto mix = [a](int c, int f) { return a == 255 ? c : int(a / 255.0 * c + (1 - a / 255.0) * f); };
            out.setPixel(x, y, qRgb(mix(qRed(p), qRed(face)), mix(qGreen(p), qGreen(face)), mix(qBlue(p), qBlue(face))));
        }
    return out;
}

} // namespace

class HiDpiE2E : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void windowGripAndPaletteAtRatio2();

private:
    QProcess m_server;
    QString m_display;
};

void HiDpiE2E::initTestCase()
{
    m_server.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                    QStringLiteral("-noreset"), QStringLiteral("-screen"), QStringLiteral("0"),
                    QStringLiteral("%1x%2x24").arg(ScreenSize.width()).arg(ScreenSize.height()),
                    QStringLiteral("-dpi"), QStringLiteral("96")});
    QVERIFY2(m_server.waitForStarted(), "Xvfb did not start");
    QByteArray number;
    QDeadlineTimer deadline(10000);
    while (!number.contains('\n') && !deadline.hasExpired() && m_server.state() == QProcess::Running) {
        m_server.waitForReadyRead(100);
        number += m_server.readAllStandardOutput();
    }
    QVERIFY2(number.contains('\n'), m_server.readAllStandardError().constData());
    m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    const QString socket = QStringLiteral("/tmp/.X11-unix/X") + QString::fromLatin1(number.trimmed());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socket), 5000);
}

void HiDpiE2E::cleanupTestCase()
{
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        if (!m_server.waitForFinished(5000)) {
            m_server.kill();
            m_server.waitForFinished(5000);
        }
    }
}

void HiDpiE2E::windowGripAndPaletteAtRatio2()
{
    XConnection x(m_display.toLatin1());
    QVERIFY(x.isOpen());
    QCOMPARE(x.screenSize(), ScreenSize);
    XInput input(x);
    QVERIFY(input.isAvailable());

    AppProcess app(QStringLiteral(BIGTEXT_EXE));
    app.setEnvironment(QStringLiteral("DISPLAY"), m_display);
    app.setEnvironment(QStringLiteral("QT_SCALE_FACTOR"), QString::number(Ratio));
    QVERIFY2(app.start(), "bigtext did not start");
    const auto window = TopLevel::waitFor(x, app.pid());
    QVERIFY2(window, app.standardError().constData());
    QTRY_COMPARE_WITH_TIMEOUT(window->geometry(), WindowRect, 5000);

    auto screen = [&x](const QRect &r) { return x.grab(r); };
    QTRY_VERIFY_WITH_TIMEOUT(screen(WindowRect).pixel(BareSurface) != qRgb(0, 0, 0), 5000);
    const QRgb face = screen(WindowRect).pixel(BareSurface);

    // The grip's 32 x 32 device pixels in the corner are the source picture over the face.
    const QRect grip(WindowRect.right() - 31, WindowRect.bottom() - 31, 32, 32);
    const QImage expected = blendedGrip(face);
    QCOMPARE(expected.size(), QSize(32, 32));
    QTRY_COMPARE_WITH_TIMEOUT(screen(grip), expected, 3000);

    // The palette opens with its top-left corner at the picker's bottom-left corner.
    const QRect picker = Picker1.translated(WindowRect.topLeft());
    input.click(picker.center());
    const QPoint palette(picker.left(), picker.bottom() + 1);
    const QRect paletteArea(palette, QSize(140, 150) * Ratio);
    QTRY_COMPARE_WITH_TIMEOUT(screen(paletteArea).pixel(cellCentre(12)), qRgb(255, 0, 0), 5000);
    const QImage shown = screen(paletteArea);
    QCOMPARE(shown.pixel(cellCentre(9)), qRgb(0, 0, 255));
    QCOMPARE(shown.pixel(cellCentre(0)), qRgb(0, 0, 0));
    // In its 36 x 36 cell, the swatch is 24 x 24 device pixels: its colour fills the 20 x 20
    // inside an outline two device pixels wide, and shows nowhere else.
    const QPoint red = cellCentre(12);
    int redPixels = 0;
    for (int dy = -18; dy < 18; ++dy)
        for (int dx = -18; dx < 18; ++dx)
            redPixels += shown.pixel(red + QPoint(dx, dy)) == qRgb(255, 0, 0);
    QCOMPARE(redPixels, 20 * 20);

    input.tapKey("Escape");
    QTRY_VERIFY_WITH_TIMEOUT(screen(paletteArea).pixel(cellCentre(12)) != qRgb(255, 0, 0), 5000);

    // Alt+Down on the focused picker opens it in the same place.
    input.tapKey("Down", Qt::AltModifier);
    QTRY_COMPARE_WITH_TIMEOUT(screen(paletteArea).pixel(cellCentre(12)), qRgb(255, 0, 0), 5000);
    input.tapKey("Escape");
    QTRY_VERIFY_WITH_TIMEOUT(screen(paletteArea).pixel(cellCentre(12)) != qRgb(255, 0, 0), 5000);
    input.tapKey("Escape");
    QVERIFY(app.waitForExit(5000));
    QCOMPARE(app.exitCode(), 0);
}

QTEST_GUILESS_MAIN(HiDpiE2E)
#include "tst_hidpi_e2e.moc"
