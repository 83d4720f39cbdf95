// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "linewidget.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <deque>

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
    m_referenceFonts.clear();
    update();
}

std::size_t LineWidget::cachedBytes() const
{
    std::size_t bytes = 0;
    for (const auto &[key, reference] : m_referenceFonts) {
        // A hash node: the glyph, its key and the link to the next node.
        bytes += key.first.capacity() + key.second.capacity() * sizeof(QChar) + reference.outlineBytes
            + reference.glyphs.size() * (sizeof(std::pair<const quint32, ReferenceFont::Glyph>) + 2 * sizeof(void *))
            + reference.glyphs.bucket_count() * sizeof(void *);
    }
    return bytes;
}

void LineWidget::paintEvent(QPaintEvent *e)
{
    const QRegion exposed = e->region() & rect();
    // The backdrop is painted once, before any glyph: with the first runs filled here, or by the
    // painter before the first run the painter draws, or at the end.
    std::optional<Backdrop> backdrop = this->backdrop();
    if (backdrop)
        backdrop->region &= exposed;
    if (backdrop && backdrop->region.isEmpty())
        backdrop.reset();
    QPainter p(this);
    const auto paintBackdrop = [&] {
        if (backdrop) {
            for (const QRect &r : backdrop->region)
                p.fillRect(r, backdrop->colour);
            backdrop.reset();
        }
    };
    if (m_text.isEmpty()) {
        paintBackdrop();
        return;
    }
    p.setFont(font());
    p.setPen(penColor());
    const PlacedLine placed = placeLine(exposed.boundingRect());
    const bool filler = !(font().styleStrategy() & QFont::NoAntialias) && s_largeGlyphs == LargeGlyphs::OutlineFiller;
    // Large glyphs are filled straight into the painter's image where it allows that: the runs in
    // a row that have them, in one fill, each run over the ones before it as the painter draws
    // them. Where it does not allow that, the painter draws them.
    std::vector<std::pair<Run *, std::vector<int>>> pending;
    const auto drawPending = [&] {
        if (pending.empty())
            return;
        std::deque<Outline> own;
        std::vector<std::vector<PlacedOutline>> groups;
        for (auto &[run, picked] : pending)
            groups.push_back(placedOutlines(*run, picked, placed.origin, own));
        if (fillOutlines(p, groups, p.pen().color(), exposed, backdrop)) {
            backdrop.reset();
        } else {
            paintBackdrop();
            for (auto &[run, picked] : pending)
                drawGlyphs(p, *run, picked, placed.origin);
        }
        pending.clear();
    };
    for (Run &run : placed.line->runs) {
        std::vector<int> picked = pickGlyphs(run, placed.origin, QRectF(exposed.boundingRect()));
        if (picked.empty())
            continue;
        if (filler && run.font.pixelSize() > SeparateFillPixelSize) {
            pending.emplace_back(&run, std::move(picked));
            continue;
        }
        drawPending();
        paintBackdrop();
        drawGlyphs(p, run, picked, placed.origin);
    }
    drawPending();
    paintBackdrop();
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

// The glyphs of the run whose outline reaches into the area, in the run's order.
std::vector<int> LineWidget::pickGlyphs(Run &run, QPointF origin, const QRectF &area)
{
    std::vector<int> picked;
    for (qsizetype i = 0; i < run.glyphs.size(); ++i) {
        const QRectF b = outlineBounds(run, i);
        if (!b.isEmpty() && b.translated(origin + run.positions[i]).intersects(area))
            picked.push_back(int(i));
    }
    return picked;
}

// The glyphs' outlines, each the face's outline in font units scaled to the run's size, to be
// filled together as one outline, as the painter fills a text item: where glyphs overlap, once.
// A font without a reference has its outlines loaded at its own size into own, for this fill only.
std::vector<PlacedOutline> LineWidget::placedOutlines(Run &run, const std::vector<int> &picked, QPointF origin,
                                                      std::deque<Outline> &own)
{
    std::vector<PlacedOutline> outlines;
    outlines.reserve(picked.size());
    ReferenceFont *reference = run.reference.value_or(nullptr);
    const qreal scale = reference ? run.font.pixelSize() / reference->units.pixelSize() : 1;
    for (int i : picked) {
        const QPointF at = origin + run.positions[i];
        if (reference) {
            if (const std::optional<Outline> &o = glyphOf(*reference, run.glyphs[i], true).outline)
                outlines.push_back({&*o, scale, at});
        } else if (std::optional<Outline> o = Outline::fromPath(run.font.pathForGlyph(run.glyphs[i]))) {
            outlines.push_back({&own.emplace_back(std::move(*o)), 1, at});
        }
    }
    return outlines;
}

// Through the painter, as drawText draws them. The painter fills a text item's outlines as one
// path; filling apart large glyphs whose pixels cannot meet gives the very same pixels, and keeps
// each fill small: the painter's rasterizer's cost grows faster than the outline it fills. Small
// glyphs gain nothing from that, so they are drawn in one go.
void LineWidget::drawGlyphs(QPainter &p, const Run &run, std::vector<int> picked, QPointF origin) const
{
    const auto leftOf = [&](int g) { return run.bounds[std::size_t(g)].left() + run.positions[g].x(); };
    const auto rightOf = [&](int g) { return run.bounds[std::size_t(g)].right() + run.positions[g].x(); };
    std::sort(picked.begin(), picked.end(), [&](int a, int b) { return leftOf(a) < leftOf(b); });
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
        QList<quint32> glyphs;
        QList<QPointF> positions;
        for (int g : members) {
            glyphs.append(run.glyphs[g]);
            positions.append(run.positions[g]);
        }
        QGlyphRun part;
        part.setRawFont(run.font);
        part.setGlyphIndexes(glyphs);
        part.setPositions(positions);
        p.drawGlyphRun(origin, part);
    }
}

// Where a glyph's outline may reach, around its position: the face's outline scaled, with room
// for what hinting may move where the painter draws the glyph; a glyph is only ever given more
// room than it takes, which costs a fill at most and never changes a pixel.
QRectF LineWidget::outlineBounds(Run &run, qsizetype i)
{
    const auto k = std::size_t(i);
    if (!run.haveBounds[k]) {
        const qreal size = run.font.pixelSize();
        const qreal room = 2 + size / 50;
        if (!run.reference) {
            // Runs of one font (a line that changes script often has many) share their face:
            // telling faces apart copies a naming table, so it is done once for each font.
            for (const Run &other : m_line.runs) {
                if (other.reference && other.font == run.font) {
                    run.reference = other.reference;
                    break;
                }
            }
        }
        if (!run.reference)
            run.reference = referenceFor(run.font);
        if (ReferenceFont *reference = *run.reference) {
            // Only the bounds are kept: of a long line, few glyphs are ever drawn.
            const QRectF b = glyphOf(*reference, run.glyphs[i], false).bounds;
            if (!b.isEmpty()) {
                const qreal scale = size / reference->units.pixelSize();
                run.bounds[k] = QRectF(b.topLeft() * scale, b.size() * scale).adjusted(-room, -room, room, room);
            }
        } else if (const QRectF own = run.font.pathForGlyph(run.glyphs[i]).controlPointRect(); !own.isEmpty()) {
            run.bounds[k] = own.adjusted(-room, -room, room, room);
        }
        run.haveBounds[k] = true;
    }
    return run.bounds[k];
}

const ReferenceFont::Glyph &LineWidget::glyphOf(ReferenceFont &reference, quint32 glyph, bool keepOutline)
{
    auto it = reference.glyphs.find(glyph);
    if (it != reference.glyphs.end() && (it->second.outline || !keepOutline || it->second.bounds.isEmpty()))
        return it->second;
    std::optional<Outline> outline = Outline::fromPath(reference.units.pathForGlyph(glyph));
    ReferenceFont::Glyph &g = reference.glyphs[glyph];
    g.bounds = outline ? outline->bounds() : QRectF();
    if (keepOutline && outline && !g.bounds.isEmpty()) {
        reference.outlineBytes += outline->bytes();
        g.outline = std::move(outline);
    }
    return g;
}

// The reference is shared by all sizes of one face, which its naming table (family and style
// names, in every language it has) and its style name tell apart; QRawFont::familyName() cannot,
// since a font engine may come without a family name (a substitute font, say) and Qt 6.4 then
// reads the first entry of an empty list. A font without a naming table, or without an em
// square, gets no reference: its glyphs are measured and filled at their own size.
ReferenceFont *LineWidget::referenceFor(const QRawFont &font)
{
    std::pair<QByteArray, QString> key(font.fontTable("name"), font.styleName());
    if (key.first.isEmpty() || !(font.unitsPerEm() > 0))
        return nullptr;
    auto it = m_referenceFonts.find(key);
    if (it == m_referenceFonts.end()) {
        QRawFont units = font;
        units.setPixelSize(font.unitsPerEm());
        it = m_referenceFonts.emplace(std::move(key), ReferenceFont{units, {}, 0}).first;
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
