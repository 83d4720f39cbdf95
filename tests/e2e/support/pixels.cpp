// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pixels.h"

#include <algorithm>
#include <cstdlib>

namespace e2e {

int channelDistance(QRgb a, QRgb b)
{
    // The channel differences are compared, not added: (10, 20, 30) against (15, 5, 30) gives 15.
    // Alpha is ignored.
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

int countPixels(const QImage &image, const QRect &area, const std::function<bool(QRgb)> &test)
{
    // Clipping the area to the image means pixels outside it are never read; an area wholly
    // outside counts 0.
    const QRect inside = area.intersected(image.rect());
    int n = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            n += test(image.pixel(x, y));
    return n;
}

QImage expectedGrip(const QString &pngPath, QRgb face)
{
    return expectedGrip(QImage(pngPath), face);
}

QImage expectedGrip(const QImage &png, QRgb face)
{
    const QImage picture = png.convertToFormat(QImage::Format_ARGB32);
    // Any other size, including the null image of a file that could not be read, gives a null
    // result.
    if (picture.size() != QSize(32, 32))
        return {};
    QImage blended(32, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb p = picture.pixel(x, y);
            const int a = qAlpha(p);
            // Full alpha keeps the channel exactly; otherwise the weighted sum is truncated. With
            // a = 128, c = 255 and f = 0 this gives 128.
            auto mix = [a](int c, int f) { return a == 255 ? c : int(a / 255.0 * c + (1 - a / 255.0) * f); };
            blended.setPixel(x, y, qRgb(mix(qRed(p), qRed(face)), mix(qGreen(p), qGreen(face)), mix(qBlue(p), qBlue(face))));
        }
    QImage half(16, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            int r = 0, g = 0, b = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const QRgb p = blended.pixel(2 * x + dx, 2 * y + dy);
                    r += qRed(p), g += qGreen(p), b += qBlue(p);
                }
            // Integer division truncates the average: a sum of 1021 becomes 255.
            half.setPixel(x, y, qRgb(r / 4, g / 4, b / 4));
        }
    return half;
}

} // namespace e2e
