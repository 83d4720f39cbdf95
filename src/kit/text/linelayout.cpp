// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "linelayout.h"

#include <QPaintDevice>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>

namespace kit::textline {

namespace {
// Pieces run this many UTF-16 units, then on to the next grapheme boundary.
constexpr qsizetype PieceLength = 16;
}

QString singleLine(const QString &text)
{
    QString s = text;
    // Each character becomes one space, so the length and every index stay those of the given
    // text.
    for (const QChar c : {u'\n', u'\r', u'\t', char16_t(QChar::LineSeparator), char16_t(QChar::ParagraphSeparator)})
        s.replace(c, u' ');
    return s;
}

Line layOut(const QString &text, const QFont &font, const QPaintDevice *device, Qt::LayoutDirection direction,
            bool withGlyphs)
{
    QTextLayout layout(text, font, device);
    QTextOption option;
    option.setTextDirection(direction);
    option.setWrapMode(QTextOption::NoWrap);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine textLine = layout.createLine();
    Line line;
    // No line can be made: the result has zero measures and no runs.
    if (!textLine.isValid()) {
        layout.endLayout();
        return line;
    }
    textLine.setLineWidth(0x01000000);
    textLine.setPosition(QPointF(0, 0));
    layout.endLayout();
    // Trailing spaces are counted, as the option above asks.
    line.width = textLine.horizontalAdvance();
    line.ascent = textLine.ascent();
    line.descent = textLine.descent();
    if (!withGlyphs)
        return line;
    for (const QGlyphRun &g : textLine.glyphRuns()) {
        Run run{g.rawFont(), g.glyphIndexes(), g.positions(), {}, {}};
        // Bounds start empty and unmarked; they are filled in when first needed.
        run.bounds.resize(std::size_t(run.glyphs.size()));
        run.haveBounds.assign(std::size_t(run.glyphs.size()), false);
        line.runs.push_back(std::move(run));
    }
    return line;
}

Pieces measurePieces(const QString &text, QFont font, const QPaintDevice *device, Qt::LayoutDirection direction)
{
    // Every piece is measured at one size, so the offsets do not change with the font's own size.
    font.setPixelSize(int(ReferencePixelSize));
    font.setHintingPreference(QFont::PreferNoHinting);
    Pieces pieces;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    pieces.offsets.push_back(0);
    while (start < text.size()) {
        qsizetype end = std::min(text.size(), start + PieceLength);
        graphemes.setPosition(end);
        // If the cut falls inside a grapheme it moves to the next boundary; the max keeps at least
        // one unit when no boundary follows, so the loop always advances.
        if (end < text.size() && !graphemes.isAtBoundary())
            end = std::max(graphemes.toNextBoundary(), start + 1);
        const Line piece = layOut(text.mid(start, end - start), font, device, direction, false);
        pieces.starts.push_back(start);
        // Widths accumulate: pieces of widths 100 and 120 give offsets 0, 100, 220, one more than
        // there are pieces.
        pieces.offsets.push_back(pieces.offsets.back() + piece.width);
        pieces.ascent = std::max(pieces.ascent, piece.ascent);
        pieces.descent = std::max(pieces.descent, piece.descent);
        start = end;
    }
    // The text's length closes the list, so starts and offsets have the same length.
    pieces.starts.push_back(text.size());
    return pieces;
}

qreal pixelSizeOf(const QFont &font, const QPaintDevice *device)
{
    if (font.pixelSize() > 0)
        return font.pixelSize();
    // Points to pixels: 12 points at 96 logical dpi make 16 pixels.
    return font.pointSizeF() * device->logicalDpiY() / 72.0;
}

} // namespace kit::textline
