// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "kit/text/outlinefill.h"

#include <QPainter>
#include <QTest>

#include <cmath>

using namespace kit;

namespace {

// Every test image is 200 x 160, matching the whole-image regions QRegion(0, 0, 200, 160) used
// below.
constexpr QSize ImageSize(200, 160);
// An opaque ink, since a translucent colour is refused by fillOutlines.
const QColor Ink(200, 30, 30);

// A background that changes along both axes, so that blending against it shows.
QImage background(QImage::Format format)
{
    // Red follows x and green follows y, while blue falls from 255 to 76 at the far corner, so
    // every channel stays in 0..255.
    QImage img(ImageSize, format);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb(x, y, 255 - (x + y) / 2));
    return img;
}

QPainterPath polygon(std::initializer_list<QPointF> points)
{
    QPainterPath p;
    // Each helper sets the winding rule, because an odd-even outline is refused.
    p.setFillRule(Qt::WindingFill);
    p.addPolygon(QPolygonF(points));
    p.closeSubpath();
    return p;
}

QPainterPath rectangle(const QRectF &r)
{
    QPainterPath p;
    p.setFillRule(Qt::WindingFill);
    p.addRect(r);
    return p;
}

// A disc with a hole: the inner circle runs the other way round.
QPainterPath ring(QPointF centre, qreal outer, qreal inner)
{
    QPainterPath p;
    p.setFillRule(Qt::WindingFill);
    p.addEllipse(centre, outer, outer);
    QPainterPath hole;
    hole.addEllipse(centre, inner, inner);
    // Reversing the inner circle makes its winding cancel the outer one's, so the winding rule
    // leaves a hole.
    p.addPath(hole.toReversed());
    return p;
}

QPainterPath star(QPointF centre, qreal radius)
{
    QPolygonF points;
    for (int k = 0; k < 5; ++k) {
        // Stepping 4π/5 visits every second point of a pentagon, drawing a self-crossing pentagram
        // whose centre has winding 2 and is filled.
        const double a = -M_PI / 2 + k * 4 * M_PI / 5;
        points << centre + radius * QPointF(std::cos(a), std::sin(a));
    }
    QPainterPath p;
    p.setFillRule(Qt::WindingFill);
    p.addPolygon(points);
    p.closeSubpath();
    return p;
}

// Sums of the differences found by compare.
struct Comparison {
    int largest = 0;    // the largest difference in any channel
    int over = 0;       // pixels with a channel more than 8 off
    int outside = 0;    // pixels outside the clip that changed
};

// Compares pixel by pixel, with the clip already in image coordinates: outside it any change from
// before counts, and inside it the largest channel gap from expected is tracked. Alpha is not
// compared.
Comparison compare(const QImage &drawn, const QImage &expected, const QImage &before, const QRegion &clip)
{
    Comparison c;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QRgb a = drawn.pixel(x, y), b = expected.pixel(x, y);
            if (!clip.contains(QPoint(x, y))) {
                c.outside += a != before.pixel(x, y);
                continue;
            }
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b))});
            c.largest = std::max(c.largest, d);
            // Counts pixels beyond 8 levels, for a separate check from the largest gap.
            c.over += d > 8;
        }
    }
    return c;
}

} // namespace

// Drives fillOutlines against QPainter's own antialiased fill: matching pixels, refused setups
// that draw nothing, backdrops painted in the same pass, and empty or off-image clips.
class TestOutlineFill : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The same pixels as the painter's own fill of each outline in turn: exactly outside the
    // clip, within a level or two along straight edges, a few levels along curves.
    void matchesThePainter_data()
    {
        QTest::addColumn<QList<QPainterPath>>("outlines");
        QTest::addColumn<QRegion>("clip"); // in painter coordinates
        QTest::addColumn<QPoint>("shift"); // the painter's translation
        QTest::addColumn<int>("tolerance");
        // The image format is carried as an int and cast back with QImage::Format.
        QTest::addColumn<int>("format");

        const QRegion whole(QRect(QPoint(0, 0), ImageSize));
        const QPoint none(0, 0);
        const int rgb32 = QImage::Format_RGB32, premultiplied = QImage::Format_ARGB32_Premultiplied;
        // Straight edges allow 2 levels, whatever the format.
        QTest::newRow("rectangle on fractional edges")
            << QList{rectangle({20.3, 30.7, 100.25, 60.5})} << whole << none << 2 << premultiplied;
        QTest::newRow("slanted edges") << QList{polygon({{10, 150}, {190.5, 10.25}, {120.7, 155.9}})} << whole << none
                                       << 2 << rgb32;
        QTest::newRow("near-level edges") << QList{polygon({{0, 40}, {200, 43.5}, {200, 46}, {0, 41}})} << whole << none
                                          << 2 << premultiplied;
        QTest::newRow("thin sliver") << QList{polygon({{5, 5}, {195, 150}, {195.3, 150}, {5.3, 5}})} << whole << none << 2
                                     << premultiplied;
        // Curves allow 24 levels, since the two rasterisers can flatten curves differently.
        QTest::newRow("ring with its hole") << QList{ring({100, 80}, 70, 40)} << whole << none << 24 << premultiplied;
        QTest::newRow("self-crossing star, centre filled") << QList{star({100, 85}, 75)} << whole << none << 2 << rgb32;
        {
            // One outline: where its parts overlap they are filled once.
            QPainterPath twice = rectangle({30, 30, 100, 80});
            // The second rectangle joins the same path, so its overlap has winding 2 but is filled
            // once.
            twice.addRect(QRectF(70.5, 60.5, 100, 80));
            QTest::newRow("overlapping parts of one outline") << QList{twice} << whole << none << 2 << premultiplied;
        }
        // The reference fills each outline with its own fillPath call, so the second blends over
        // the first at their shared edges.
        QTest::newRow("two outlines, each on its own")
            << QList{rectangle({30.5, 30.5, 100, 80}), rectangle({70.25, 60.75, 100, 80})} << whole << none << 2
            << premultiplied;
        // Every corner lies far outside the image, so the fill must clip edges against all four
        // sides.
        QTest::newRow("beyond all four sides of the image")
            << QList{polygon({{-500, 80}, {100, -400}, {700, 80}, {100, 600}})} << whole << none << 2 << premultiplied;
        // A vertical band cuts the ring, leaving pieces of it on either side outside the clip.
        QTest::newRow("left and right of the clip")
            << QList{ring({100, 80}, 90, 30)} << QRegion(60, 0, 80, 160) << none << 24 << premultiplied;
        QTest::newRow("clip of two rectangles")
            << QList{ring({100, 80}, 70, 40), polygon({{-50, 0}, {250, 100}, {250, 120}})}
            << (QRegion(10, 10, 70, 50) | QRegion(90, 95, 100, 60)) << none << 24 << premultiplied;
        // The clip is in painter coordinates; translated by (13, -7) it becomes QRegion(0, 0, 200,
        // 160), the whole image.
        QTest::newRow("shifted painter") << QList{ring({80, 90}, 60, 20)} << QRegion(-13, 7, 200, 160)
                                         << QPoint(13, -7) << 24 << premultiplied;
        // The ring's top runs from y = 15080 - 15000 = 80 to 15080 - 14990 = 90, so huge curves
        // cross the image as a thin, nearly level band.
        QTest::newRow("curves far larger than the image")
            << QList{ring({100, 15080}, 15000, 14990)} << whole << none << 24 << premultiplied;
        // The rectangle ends at x = 45 and the clip starts at 60, so nothing inside the clip
        // changes and the tolerance is 0.
        QTest::newRow("wholly left of the clip")
            << QList{rectangle({5, 5, 40, 100})} << QRegion(60, 0, 140, 160) << none << 0 << premultiplied;
    }

    void matchesThePainter()
    {
        QFETCH(QList<QPainterPath>, outlines);
        QFETCH(QRegion, clip);
        QFETCH(QPoint, shift);
        QFETCH(int, tolerance);
        QFETCH(int, format);

        const QImage before = background(QImage::Format(format));
        QImage expected = before;
        {
            // The reference uses the same translation and clip, with antialiasing on.
            QPainter p(&expected);
            p.setRenderHint(QPainter::Antialiasing);
            p.translate(shift);
            p.setClipRegion(clip);
            for (const QPainterPath &o : outlines)
                p.fillPath(o, Ink);
        }
        QImage drawn = before;
        {
            QPainter p(&drawn);
            p.translate(shift);
            // fillOutlines gets the clip as an argument rather than from the painter and must
            // accept this setup.
            QVERIFY(fillOutlines(p, std::vector<QPainterPath>(outlines.begin(), outlines.end()), Ink, clip));
        }
        // The clip is moved into image coordinates before comparing.
        const QRegion inImage = clip.translated(shift);
        const Comparison c = compare(drawn, expected, before, inImage);
        QCOMPARE(c.outside, 0);
        QVERIFY2(c.largest <= tolerance, qPrintable(QStringLiteral("a channel %1 off").arg(c.largest)));
        // Only the curved rows, with tolerance above 8, may have up to 100 pixels more than 8 off;
        // straight-edge rows may have none.
        QVERIFY2(c.over <= (tolerance > 8 ? 100 : 0), qPrintable(QStringLiteral("%1 pixels more than 8 off").arg(c.over)));
        // Something was drawn wherever the painter drew something.
        QCOMPARE(drawn == before, expected == before);
    }

    // Where the result could not be the painter's, nothing is drawn and the caller is told.
    void refusesWhatItCannotDrawExactly_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QTransform>("transform");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<qreal>("opacity");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QPainterPath>("outline");

        const QPainterPath square = rectangle({20, 20, 100, 100});
        const int argb = QImage::Format_ARGB32_Premultiplied;
        const int over = QPainter::CompositionMode_SourceOver;
        // Each row changes one thing from an accepted setup; the setups accepted elsewhere use
        // RGB32 or premultiplied ARGB32, an identity or whole-pixel translation, an opaque ink,
        // full opacity, SourceOver and the winding rule.
        QTest::newRow("24-bit image") << int(QImage::Format_RGB888) << QTransform() << Ink << 1.0 << over << square;
        QTest::newRow("straight-alpha image") << int(QImage::Format_ARGB32) << QTransform() << Ink << 1.0 << over << square;
        QTest::newRow("scaled painter") << argb << QTransform::fromScale(2, 2) << Ink << 1.0 << over << square;
        // A whole-pixel shift is accepted in matchesThePainter, but a half-pixel one is refused.
        QTest::newRow("half-pixel shift") << argb << QTransform::fromTranslate(0.5, 0) << Ink << 1.0 << over << square;
        QTest::newRow("translucent colour") << argb << QTransform() << QColor(200, 30, 30, 128) << 1.0 << over << square;
        QTest::newRow("painter opacity") << argb << QTransform() << Ink << 0.5 << over << square;
        QTest::newRow("source composition") << argb << QTransform() << Ink << 1.0 << int(QPainter::CompositionMode_Source)
                                            << square;
        QPainterPath oddEven = square;
        oddEven.setFillRule(Qt::OddEvenFill);
        QTest::newRow("odd-even rule") << argb << QTransform() << Ink << 1.0 << over << oddEven;
        // An x of 40000 on one corner.
        QTest::newRow("beyond the coordinate limit")
            << argb << QTransform() << Ink << 1.0 << over << polygon({{0, 0}, {40000, 100}, {0, 100}});
        // A NaN coordinate on one corner.
        QTest::newRow("not a number") << argb << QTransform() << Ink << 1.0 << over
                                      << polygon({{0, 0}, {std::nan(""), 100}, {0, 100}});
    }

    void refusesWhatItCannotDrawExactly()
    {
        QFETCH(int, format);
        QFETCH(QTransform, transform);
        QFETCH(QColor, colour);
        QFETCH(qreal, opacity);
        QFETCH(int, mode);
        QFETCH(QPainterPath, outline);

        const QImage before = background(QImage::Format(format));
        QImage drawn = before;
        QPainter p(&drawn);
        p.setTransform(transform);
        p.setOpacity(opacity);
        p.setCompositionMode(QPainter::CompositionMode(mode));
        // Refusal returns false before anything is drawn.
        QVERIFY(!fillOutlines(p, {outline}, colour, QRegion(0, 0, 200, 160)));
        // Ending the painter flushes it before the image is compared.
        p.end();
        QCOMPARE(drawn, before);
    }

    // Over a backdrop the fill writes every pixel of the backdrop's part of the clip without
    // reading it: the same pixels as the backdrop painted there first and the outlines then filled
    // over it, whatever the image held; the rest of the clip is blended as without a backdrop.
    void paintsTheBackdropInTheSamePass_data()
    {
        QTest::addColumn<QList<QPainterPath>>("outlines");
        QTest::addColumn<QRegion>("clip");
        QTest::addColumn<QRegion>("backdrop");
        QTest::addColumn<QPoint>("shift");

        const QRegion whole(QRect(QPoint(0, 0), ImageSize));
        const QPoint none(0, 0);
        QTest::newRow("ring over the whole image") << QList{ring({100, 80}, 70, 40)} << whole << whole << none;
        // With no outlines the backdrop must still be painted.
        QTest::newRow("nothing to fill") << QList<QPainterPath>{} << whole << QRegion(20, 30, 50, 40) << none;
        // The backdrop covers the whole image, but it is expected only where it meets the clip.
        QTest::newRow("outline beside the clip") << QList{rectangle({5, 5, 40, 100})} << QRegion(60, 0, 140, 160)
                                                 << whole << none;
        // A rectangle cut out of the backdrop must keep the image's pixels there, with only the
        // outline blended over them.
        QTest::newRow("a hole in the backdrop, as where a control lies beneath")
            << QList{star({100, 85}, 75)} << whole << (whole - QRegion(120, 100, 60, 50)) << none;
        QTest::newRow("two outlines, the second over the first")
            << QList{rectangle({30.5, 30.5, 100, 80}), ring({110, 90}, 50, 20)} << QRegion(10, 10, 170, 140)
            << QRegion(0, 20, 150, 140) << none;
        // The clip and the backdrop are both in painter coordinates and move with the translation.
        QTest::newRow("shifted painter") << QList{ring({80, 90}, 60, 20)} << QRegion(-13, 7, 200, 160)
                                         << QRegion(-13, 7, 150, 100) << QPoint(13, -7);
    }

    void paintsTheBackdropInTheSamePass()
    {
        QFETCH(QList<QPainterPath>, outlines);
        QFETCH(QRegion, clip);
        QFETCH(QRegion, backdrop);
        QFETCH(QPoint, shift);
        // The backdrop colour is opaque, since a translucent one is refused.
        const QColor under(240, 240, 200);
        const std::vector<QPainterPath> paths(outlines.begin(), outlines.end());

        const QImage before = background(QImage::Format_ARGB32_Premultiplied);
        QImage expected = before;
        {
            QPainter p(&expected);
            p.translate(shift);
            // The reference paints the backdrop only where it meets the clip, then turns clipping
            // off so that the plain fill applies its own clip argument.
            p.setClipRegion(clip & backdrop);
            p.fillRect(QRect(-1000, -1000, 3000, 3000), under);
            p.setClipping(false);
            QVERIFY(fillOutlines(p, paths, Ink, clip));
        }
        QImage drawn = before;
        {
            QPainter p(&drawn);
            p.translate(shift);
            // The single pass must match the two-step reference exactly, with no tolerance.
            QVERIFY(fillOutlines(p, paths, Ink, clip, Backdrop{under, backdrop}));
        }
        QCOMPARE(drawn, expected);
    }

    // A translucent backdrop cannot stand for what lies beneath: refused, nothing drawn.
    void refusesATranslucentBackdrop()
    {
        const QImage before = background(QImage::Format_ARGB32_Premultiplied);
        QImage drawn = before;
        QPainter p(&drawn);
        // Refused even though the backdrop region covers the image, and nothing is drawn.
        QVERIFY(!fillOutlines(p, {rectangle({20, 20, 100, 100})}, Ink, QRegion(0, 0, 200, 160),
                              Backdrop{QColor(240, 240, 200, 128), QRegion(0, 0, 200, 160)}));
        p.end();
        QCOMPARE(drawn, before);
    }

    // An empty clip, or one outside the image, draws nothing and is done.
    void drawsNothingOutsideTheImage()
    {
        const QImage before = background(QImage::Format_ARGB32_Premultiplied);
        QImage drawn = before;
        QPainter p(&drawn);
        const std::vector<QPainterPath> square{rectangle({-1000, -1000, 3000, 3000})};
        // An empty clip returns true, as done with nothing to draw, not as a refusal.
        QVERIFY(fillOutlines(p, square, Ink, QRegion()));
        // A clip wholly right of the 200-pixel-wide image also draws nothing and returns true.
        QVERIFY(fillOutlines(p, square, Ink, QRegion(300, 0, 50, 50)));
        p.setClipRect(QRect(0, 0, 10, 10));
        // The painter's own clip, 0..10, does not meet the given region, so nothing is drawn and
        // the call still returns true.
        QVERIFY(fillOutlines(p, square, Ink, QRegion(50, 50, 50, 50)));
        p.end();
        QCOMPARE(drawn, before);
    }
};

QTEST_GUILESS_MAIN(TestOutlineFill)
#include "tst_outlinefill.moc"
