// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "kit/builder.h"
#include "kit/geometry.h"

#include <QTest>

using namespace kit;

// Checks the coordinate clamps and the centring of a 528 x 166 window on screens of several sizes.
class TestGeometry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void limits_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("extent");
        QTest::addColumn<int>("position");
        // Extents clamp to 0 through 32627 and positions to -32627 through 32627; int max must
        // clamp like any other large value.
        QTest::newRow("zero") << 0 << 0 << 0;
        QTest::newRow("negative") << -34 << 0 << -34;
        QTest::newRow("at the limit") << 32627 << 32627 << 32627;
        QTest::newRow("above the limit") << 32628 << 32627 << 32627;
        QTest::newRow("far below") << -100000 << 0 << -32627;
        QTest::newRow("int max") << 2147483647 << 32627 << 32627;
    }
    void limits()
    {
        QFETCH(int, value);
        QTEST(limitExtent(value), "extent");
        QTEST(limitPosition(value), "position");
    }

    void centring_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QPoint>("expected");
        // Half the spare room on each axis: (1920 - 528) / 2 = 696 and (1080 - 166) / 2 = 457.
        QTest::newRow("1920x1080") << QSize(1920, 1080) << QPoint(696, 457);
        // Odd spare room rounds down: 495 / 2 gives 247 and 601 / 2 gives 300.
        QTest::newRow("1023x767") << QSize(1023, 767) << QPoint(247, 300);
        // Negative spare room truncates toward zero: -5 / 2 gives -2 and -6 / 2 gives -3, so the
        // window overhangs both edges.
        QTest::newRow("narrower than the window") << QSize(523, 160) << QPoint(-2, -3);
        QTest::newRow("exactly the window") << QSize(528, 166) << QPoint(0, 0);
    }
    void centring()
    {
        QFETCH(QSize, screen);
        QTEST(Builder::centredPosition(screen, QSize(528, 166)), "expected");
    }
};

QTEST_APPLESS_MAIN(TestGeometry)
#include "tst_geometry.moc"
