// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "linewidget.h"

#include "outlinefill.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kit {

using namespace textline;

LineWidget::LineWidget(const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_display(singleLine(m_text))
{
}

void LineWidget::setText(const QString &text)
{
    m_text = text;
    m_display = singleLine(m_text);
    m_lineSpan.reset();
    m_piecesKey.reset();
    update();
}

void LineWidget::paintEvent(QPaintEvent *e)
{
    if (m_text.isEmpty())
        return;
    QPainter p(this);
    p.setFont(font());
    p.setPen(penColor());
    // The painter fills a text item's outlines as one path; filling apart glyphs whose pixels
    // cannot meet gives the very same pixels, and keeps each fill small: the rasterizer's cost
    // grows faster than the outline it fills.
    const QRegion exposed = e->region() & rect();
    const PlacedLine placed = placeLine(exposed.boundingRect());
    std::vector<GlyphGroup> groups;
    for (Run &run : placed.line->runs)
        groupGlyphs(run, placed.origin, QRectF(exposed.boundingRect()), groups);
    drawGroups(p, placed.origin, groups, exposed);
}

void LineWidget::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::FontChange || e->type() == QEvent::LayoutDirectionChange)
        m_lineSpan.reset();
    QWidget::changeEvent(e);
}

LineWidget::PlacedLine LineWidget::placeLine(const QRect &visible)
{
    qreal ascent, descent, left;
    Line *line;
    if (m_display.size() <= WholeLineLimit) {
        line = &stretch(0, m_display.size());
        ascent = line->ascent;
        descent = line->descent;
        left = (width() - line->width) / 2;
    } else {
        const Pieces &pieces = measuredPieces();
        const qreal scale = pixelSizeOf(font(), this) / ReferencePixelSize;
        ascent = pieces.ascent * scale;
        descent = pieces.descent * scale;
        const qreal lineLeft = (width() - pieces.offsets.back() * scale) / 2;
        // The pieces that reach into the visible part, with a margin for glyphs that reach
        // beyond their advance and for the estimate.
        const qreal margin = 2 * pixelSizeOf(font(), this) + 2;
        const qreal from = (visible.left() - margin - lineLeft) / scale;
        const qreal to = (visible.right() + 1 + margin - lineLeft) / scale;
        const auto &off = pieces.offsets;
        std::size_t first = std::size_t(std::upper_bound(off.begin(), off.end() - 1, from) - off.begin());
        first = first > 0 ? first - 1 : 0;
        std::size_t last = std::size_t(std::lower_bound(off.begin(), off.end() - 1, to) - off.begin());
        last = std::clamp<std::size_t>(last, first + 1, pieces.starts.size() - 1);
        line = &stretch(pieces.starts[first], pieces.starts[last]);
        left = lineLeft + off[first] * scale;
        // Every stretch sits on the baseline of the whole line.
        ascent = std::max(ascent, line->ascent);
    }
    const qreal top = (height() - (ascent + descent)) / 2;
    // drawText puts the line where its own fixed-point arithmetic (1/64 pixel, cut toward zero)
    // puts it; the glyph positions are added to that.
    const auto fixed = [](qreal v) { return std::trunc(v * 64) / 64; };
    return {line, QPointF(fixed(left), fixed(top) + ascent - line->ascent)};
}

void LineWidget::groupGlyphs(Run &run, QPointF origin, const QRectF &area, std::vector<GlyphGroup> &groups)
{
    // Glyphs of the run whose outline reaches into the area, left to right.
    std::vector<int> picked;
    for (qsizetype i = 0; i < run.glyphs.size(); ++i) {
        const QRectF b = outlineBounds(run, i);
        if (!b.isEmpty() && b.translated(origin + run.positions[i]).intersects(area))
            picked.push_back(int(i));
    }
    const auto leftOf = [&](int g) { return run.bounds[std::size_t(g)].left() + run.positions[g].x(); };
    const auto rightOf = [&](int g) { return run.bounds[std::size_t(g)].right() + run.positions[g].x(); };
    std::sort(picked.begin(), picked.end(), [&](int a, int b) { return leftOf(a) < leftOf(b); });
    // Glyphs whose pixels may touch are filled together, the groups apart. Small glyphs gain
    // nothing from that, so they are filled in one go.
    const bool large = run.font.pixelSize() > SeparateFillPixelSize;
    std::size_t k = 0;
    while (k < picked.size()) {
        std::vector<int> members{picked[k]};
        qreal right = std::ceil(rightOf(picked[k])) + 1;
        for (++k; k < picked.size(); ++k) {
            const int g = picked[k];
            if (large && std::floor(leftOf(g)) - 1 > right)
                break;
            members.push_back(g);
            right = std::max(right, std::ceil(rightOf(g)) + 1);
        }
        std::sort(members.begin(), members.end()); // the run's own order within a fill
        GlyphGroup group{&run, {}, {}, large};
        for (int g : members) {
            group.glyphs.append(run.glyphs[g]);
            group.positions.append(run.positions[g]);
        }
        groups.push_back(std::move(group));
    }
}

void LineWidget::drawGroups(QPainter &p, QPointF origin, const std::vector<GlyphGroup> &groups,
                                  const QRegion &exposed) const
{
    const auto glyphRun = [](const GlyphGroup &g) {
        QGlyphRun part;
        part.setRawFont(g.run->font);
        part.setGlyphIndexes(g.glyphs);
        part.setPositions(g.positions);
        return part;
    };
    const bool antialiased = !(font().styleStrategy() & QFont::NoAntialias);
    const bool filler = antialiased && s_largeGlyphs == LargeGlyphs::OutlineFiller;
    // Large glyphs are filled straight into the painter's image where it allows that, after the
    // painter has drawn the rest.
    std::vector<QPainterPath> outlines;
    std::vector<const GlyphGroup *> outlined;
    for (const GlyphGroup &g : groups) {
        if (!(g.large && filler)) {
            p.drawGlyphRun(origin, glyphRun(g));
            continue;
        }
        // One outline for the group, so that where its glyphs overlap they are filled once, as
        // the painter fills a text item.
        QPainterPath outline;
        outline.setFillRule(Qt::WindingFill);
        for (qsizetype i = 0; i < g.glyphs.size(); ++i)
            outline.addPath(g.run->font.pathForGlyph(g.glyphs[i]).translated(origin + g.positions[i]));
        outlines.push_back(std::move(outline));
        outlined.push_back(&g);
    }
    if (!outlines.empty() && !fillOutlines(p, outlines, p.pen().color(), exposed)) {
        for (const GlyphGroup *g : outlined)
            p.drawGlyphRun(origin, glyphRun(*g));
    }
}

// Where a glyph's outline may reach, around its position. Loading a hinted outline at these
// sizes costs more than filling it, so the bounds come from the outline at a fixed size, scaled,
// with room for what hinting may move; a glyph is only ever given more room than it takes,
// which costs a fill at most and never changes a pixel.
QRectF LineWidget::outlineBounds(Run &run, qsizetype i)
{
    const auto k = std::size_t(i);
    if (!run.haveBounds[k]) {
        const qreal size = run.font.pixelSize();
        const qreal room = 2 + size / 50;
        if (!run.reference)
            run.reference = referenceFor(run.font);
        if (ReferenceFont *reference = *run.reference) {
            auto ref = reference->bounds.find(run.glyphs[i]);
            if (ref == reference->bounds.end())
                ref = reference->bounds.insert(run.glyphs[i], reference->font.pathForGlyph(run.glyphs[i]).controlPointRect());
            if (!ref->isEmpty()) {
                const qreal scale = size / BoundsPixelSize;
                run.bounds[k] = QRectF(ref->topLeft() * scale, ref->size() * scale).adjusted(-room, -room, room, room);
            }
        } else if (const QRectF own = run.font.pathForGlyph(run.glyphs[i]).controlPointRect(); !own.isEmpty()) {
            run.bounds[k] = own.adjusted(-room, -room, room, room);
        }
        run.haveBounds[k] = true;
    }
    return run.bounds[k];
}

// The reference is shared by all sizes of one face, which its naming table (family and style
// names, in every language it has) and its style name tell apart; QRawFont::familyName() cannot,
// since a font engine may come without a family name (a substitute font, say) and Qt 6.4 then
// reads the first entry of an empty list. A font without a naming table gets no reference: its
// glyphs are measured at their own size.
ReferenceFont *LineWidget::referenceFor(const QRawFont &font)
{
    const QByteArray names = font.fontTable("name");
    if (names.isEmpty())
        return nullptr;
    const QByteArray key = names + '\n' + font.styleName().toUtf8();
    auto it = m_referenceFonts.find(key);
    if (it == m_referenceFonts.end()) {
        QRawFont ref = font;
        ref.setPixelSize(BoundsPixelSize);
        it = m_referenceFonts.emplace(key, ReferenceFont{ref, {}}).first;
    }
    return &it->second;
}

Line &LineWidget::stretch(qsizetype from, qsizetype to)
{
    if (m_lineSpan != std::pair(from, to)) {
        m_line = layOut(m_display.mid(from, to - from), font(), this, layoutDirection());
        m_lineSpan = {from, to};
    }
    return m_line;
}

// The pieces' widths do not depend on the font's size, so a resize measures nothing again.
const Pieces &LineWidget::measuredPieces()
{
    QFont key = font();
    key.setPixelSize(int(ReferencePixelSize));
    if (m_piecesKey != std::pair(key, layoutDirection())) {
        m_pieces = measurePieces(m_display, font(), this, layoutDirection());
        m_piecesKey = {key, layoutDirection()};
    }
    return m_pieces;
}

} // namespace kit
