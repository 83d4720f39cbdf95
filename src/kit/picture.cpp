// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "picture.h"

#include <png.h>

#include <algorithm>
#include <memory>

namespace kit {

QImage decodePng(std::span<const unsigned char> bytes)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // Reads the header only; an empty or non-PNG span fails here, before anything needs freeing.
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return {};
    // Freed however the read ends; libpng frees it itself once the read is finished, and freeing
    // it again does nothing.
    const std::unique_ptr<png_image, void (*)(png_imagep)> release(&image, png_image_free);
    // Set after the header is read, so finish_read converts any PNG colour type and bit depth into
    // 8-bit RGBA.
    image.format = PNG_FORMAT_RGBA;
    // Zero sizes and sides above 4096 are refused before any pixel buffer is allocated.
    if (image.width == 0 || image.height == 0 || image.width > 4096 || image.height > 4096)
        return {};
    QImage out(int(image.width), int(image.height), QImage::Format_RGBA8888);
    // A null QImage means the allocation failed; the row stride handed to libpng is Qt's own
    // bytesPerLine.
    if (out.isNull() || !png_image_finish_read(&image, nullptr, out.bits(), png_int_32(out.bytesPerLine()), nullptr))
        return {};
    return out;
}

QImage blendOver(const QImage &rgba, QColor background)
{
    QImage src = rgba.convertToFormat(QImage::Format_RGBA8888);
    QImage out(src.size(), QImage::Format_RGB888);
    const int bg[3] = {background.red(), background.green(), background.blue()};
    for (int y = 0; y < src.height(); ++y) {
        const uchar *s = src.constScanLine(y);
        uchar *d = out.scanLine(y);
        for (int x = 0; x < src.width(); ++x, s += 4, d += 3) {
            const int a = s[3];
            for (int c = 0; c < 3; ++c) {
                // Opaque pixels are copied exactly; otherwise, for example, alpha 128 with channel
                // 200 over background 0 gives f≈0.502 and v=int(100.4)=100.
                if (a == 255) {
                    d[c] = s[c];
                } else {
                    const double f = a / 255.0;
                    const int v = int(f * s[c] + (1.0 - f) * bg[c]);
                    d[c] = uchar(std::clamp(v, 0, 255));
                }
            }
        }
    }
    return out;
}

QRect fitRect(QSize picture, QSize box)
{
    QSize size = picture;
    if (picture.width() > box.width() || picture.height() > box.height()) {
        // The smaller ratio makes both sides fit: a 200x100 picture in a 100x100 box gives m=0.5,
        // size 100x50, placed at (0,25).
        const double m = std::min(double(box.width()) / picture.width(), double(box.height()) / picture.height());
        size = QSize(int(picture.width() * m), int(picture.height() * m));
    }
    return QRect(QPoint((box.width() - size.width()) / 2, (box.height() - size.height()) / 2), size);
}

} // namespace kit
