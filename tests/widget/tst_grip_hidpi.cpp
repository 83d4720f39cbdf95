// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The grip drawn at the screen's device pixel ratio (QT_SCALE_FACTOR, set by the test's
// registration): the picture is blended over the face colour and fitted into the 16 x 16 box
// in device pixels. At ratio 2 every pixel of the 32 x 32 source shows as it is; at other
// ratios the source is scaled once, smoothly, straight to the device size.

#include "kit/picture.h"
#include "mainwindow/mainwindow.h"
#include "resources/resources.h"

#include <QApplication>
#include <QTest>

using namespace mainwindow;

class TestGripHiDpi : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void gripAtTheScreensRatio()
    {
        kit::LoadResult r = load();
        QVERIFY(r.window);
        QWidget *grip = r.window->find("图片框1")->widget();
        QVERIFY(QTest::qWaitForWindowExposed(r.window->widget()));

        const qreal ratio = grip->devicePixelRatio();
        QVERIFY2(ratio > 1, "run with QT_SCALE_FACTOR above 1");
        const int device = qRound(16 * ratio);
        QImage shown = grip->grab().toImage().convertToFormat(QImage::Format_RGB32);
        shown.setDevicePixelRatio(1);
        QCOMPARE(shown.size(), QSize(device, device));

        const QImage blended = kit::blendOver(kit::decodePng(resources::gripPicture()), kit::faceColor());
        const QImage source = blended.convertToFormat(QImage::Format_RGB32);
        QCOMPARE(source.size(), QSize(32, 32));
        if (device == 32) {
            QCOMPARE(shown, source);
            return;
        }
        // Scaled once, smoothly, from the source, not reduced to 16 x 16 and scaled up again.
        const QImage once = blended.scaled(device, device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                .convertToFormat(QImage::Format_RGB32);
        const QImage twice = blended.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                 .scaled(device, device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                 .convertToFormat(QImage::Format_RGB32);
        QVERIFY(once != twice);
        QCOMPARE(shown, once);
    }
};

QTEST_MAIN(TestGripHiDpi)
#include "tst_grip_hidpi.moc"
