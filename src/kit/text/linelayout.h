// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// How the display label lays its text out as one line: the glyph runs of the line as
// QPainter::drawText would place them, and for long texts the widths of the text in pieces, so
// that only the stretch around the visible part needs laying out.

#include "outlinefill.h"

#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QRectF>
#include <QString>

#include <optional>
#include <unordered_map>
#include <vector>

class QPaintDevice;

namespace kit::textline {

// Texts up to this many characters are laid out as one line; longer ones in stretches.
constexpr qsizetype WholeLineLimit = 512;
// The pieces of a long text are measured at this size, without hinting, and scaled.
constexpr qreal ReferencePixelSize = 256;
// Glyphs up to this size are drawn by the painter, as drawText draws them; larger ones by the
// kit's outline filler (outlinefill.h) where the painter allows it.
constexpr qreal SeparateFillPixelSize = 256;

// The characters that would start a new line or a tab stop become spaces, as in one line of
// QPainter::drawText(Qt::TextSingleLine); so do the paragraph and line separators.
QString singleLine(const QString &text);

// A face's glyph outlines in font units, each fetched once, when a glyph is first drawn, and
// scaled to every size after. Qt's FreeType engine itself loads a glyph's outline at one em =
// unitsPerEm pixels and scales that to the font's size, so the outline at any size is this one
// scaled, but for the rounding of the scaled points to 1/64 pixel; other engines give unhinted
// outlines at every size.
struct ReferenceFont {
    QRawFont units; // the face at unitsPerEm pixels
    struct Glyph {
        QRectF bounds; // of the outline, in font units; empty for a glyph without one
        std::optional<Outline> outline; // kept only for glyphs the kit's filler draws
    };
    // Node-based, so that an outline stays where it is while other glyphs are added.
    std::unordered_map<quint32, Glyph> glyphs;
    std::size_t outlineBytes = 0;
};

// Glyphs of one font in the order QPainter::drawText fills them, with their positions relative
// to the line's top left and the bounds of their outlines (filled in when first needed).
struct Run {
    QRawFont font;
    QList<quint32> glyphs;
    QList<QPointF> positions;
    std::vector<QRectF> bounds;
    std::vector<bool> haveBounds;
    // Looked up once, when a glyph's bounds are first needed; null for a font without a reference.
    std::optional<ReferenceFont *> reference = {};
};

struct Line {
    qreal width = 0;
    qreal ascent = 0;
    qreal descent = 0;
    std::vector<Run> runs;
};

// Lays the text out as one line exactly as QPainter::drawText does for a single line: the same
// text engine, trailing spaces counted, the given layout direction. Without glyphs only the
// line's measures are taken.
Line layOut(const QString &text, const QFont &font, const QPaintDevice *device, Qt::LayoutDirection direction,
            bool withGlyphs = true);

// A long text in pieces of about 16 characters, cut at grapheme boundaries, with the left end of
// each at ReferencePixelSize: where the whole line would put any stretch of it. The place is
// exact to within the difference between hinted and unhinted widths (a fraction of a percent of
// the line's length); the stretch itself is then laid out exactly.
struct Pieces {
    std::vector<qsizetype> starts; // of each piece, then the text's length
    std::vector<qreal> offsets;    // left end of each piece at the reference size, then the width
    qreal ascent = 0;
    qreal descent = 0;
};

Pieces measurePieces(const QString &text, QFont font, const QPaintDevice *device, Qt::LayoutDirection direction);

// The font's em height in pixels on the device.
qreal pixelSizeOf(const QFont &font, const QPaintDevice *device);

} // namespace kit::textline
