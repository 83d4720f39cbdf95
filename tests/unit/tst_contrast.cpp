// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "kit/controls.h"

#include <QTest>

using namespace kit;

// Checks contrastRatio against known figures, and checks that readableTextColor keeps the wanted
// colour, picks a candidate or falls back, verifying on every row that the result reaches
// MinTextContrast.
class TestContrast : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Figures as the WCAG 2 definition gives them.
    void ratio_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("expected");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        // The same pair reversed must give the same 21:1, so the ratio does not depend on which
        // colour is the text.
        QTest::newRow("white on black, either order") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
        // Identical colours give the bottom of the scale, 1:1.
        QTest::newRow("same colour") << QColor(0x35, 0x35, 0x35) << QColor(0x35, 0x35, 0x35) << 1.0;
        QTest::newRow("blue on white") << QColor(0, 0, 255) << QColor(Qt::white) << 8.592;
        // 4.478 sits just below 4.5, so this grey on white fails a 4.5:1 bound.
        QTest::newRow("grey 0x77 on white, just below 4.5") << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.478;
        QTest::newRow("blue on a dark face") << QColor(0, 0, 255) << QColor(0x35, 0x35, 0x35) << 1.428;
    }
    void ratio()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, expected);
        // The 0.005 tolerance covers expected values given to three decimals; on failure the
        // computed ratio is printed.
        QVERIFY2(std::abs(contrastRatio(a, b) - expected) < 0.005, qPrintable(QString::number(contrastRatio(a, b))));
    }

    void readable_data()
    {
        QTest::addColumn<QColor>("wanted");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QList<QColor>>("candidates");
        QTest::addColumn<QColor>("expected");
        const QColor light(0xef, 0xef, 0xef), dark(0x35, 0x35, 0x35), blue(0, 0, 255), linkBlue(0x1b, 0x6a, 0xcb);
        // Blue already reads on the light face, so it comes back unchanged and the candidate white
        // is not used.
        QTest::newRow("kept where it reads") << blue << light << QList<QColor>{Qt::white} << blue;
        // Link blue falls short on the dark face, so the second candidate is returned and white
        // after it is never reached.
        QTest::newRow("first candidate that reads") << blue << dark << QList<QColor>{linkBlue, QColor(0xa0, 0xc0, 0xff), Qt::white}
                                                    << QColor(0xa0, 0xc0, 0xff);
        // With no candidate that reads, the fallback is white on a dark background and black on a
        // light one.
        QTest::newRow("no candidate reads: white on dark") << QColor(Qt::black) << dark << QList<QColor>{QColor(0x40, 0x40, 0x40)}
                                                           << QColor(Qt::white);
        // An empty list goes straight to the fallback.
        QTest::newRow("no candidate reads: black on light") << QColor(0xee, 0xee, 0xee) << light << QList<QColor>{}
                                                            << QColor(Qt::black);
        QTest::newRow("invalid candidate skipped") << QColor(Qt::black) << dark << QList<QColor>{QColor()} << QColor(Qt::white);
        // The worst background for both ends still gives one of them 4.5:1.
        QTest::newRow("mid grey") << QColor(0x76, 0x76, 0x76) << QColor(0x76, 0x76, 0x76) << QList<QColor>{} << QColor(Qt::black);
    }
    void readable()
    {
        QFETCH(QColor, wanted);
        QFETCH(QColor, background);
        QFETCH(QList<QColor>, candidates);
        QFETCH(QColor, expected);
        QColor got;
        // The candidates are passed as a braced list, so rows must hold zero, one or three
        // colours; the default case reads exactly three.
        switch (candidates.size()) {
        case 0: got = readableTextColor(wanted, background, {}); break;
        case 1: got = readableTextColor(wanted, background, {candidates[0]}); break;
        default: got = readableTextColor(wanted, background, {candidates[0], candidates[1], candidates[2]}); break;
        }
        QCOMPARE(got, expected);
        // Whatever the expected colour, the result must reach MinTextContrast on its background.
        QVERIFY(contrastRatio(got, background) >= MinTextContrast);
    }
};

QTEST_GUILESS_MAIN(TestContrast)
#include "tst_contrast.moc"
