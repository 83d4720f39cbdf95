// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QRegion>

#include <cstddef>
#include <optional>
#include <vector>

class QPainter;

namespace kit {

// Fills outlines (non-zero winding, antialiased) in one opaque colour straight into the image a
// painter draws on. The display label fills its large glyphs with it instead of the painter's
// general rasterizer; bench/run --large-glyphs painter compares the two.
//
// Coverage is the exact area of each pixel inside the outline, as with the painter; curves are
// cut into lines within 1/16 pixel, so edge pixels differ from the painter's by a few levels.
//
// Both functions fill within clip (in painter coordinates) and the painter's system clip, and
// return false, having drawn nothing, where the painter's device, transform, composition, the
// outlines or a translucent backdrop do not allow it; the caller then draws them its own way.

// An outline as closed contours of lines and cubic Bézier curves, in the units it was loaded
// in, y growing downwards: a glyph's outline in font units, kept to be filled at any size.
class Outline {
public:
    // False for a malformed path (a curve without its control points, a line before any
    // start), which the painter leaves out too.
    static std::optional<Outline> fromPath(const QPainterPath &path);

    // The rectangle of all points, control points included; the outline lies within it.
    const QRectF &bounds() const { return m_bounds; }
    // What the outline holds in memory.
    std::size_t bytes() const;

    // A contour starts with Move and is closed back to its start; a Cubic takes three points
    // (two control points and the end), the others one.
    enum class Step : quint8 { Move, Line, Cubic };
    struct Point {
        float x, y;
    };
    const std::vector<Step> &steps() const { return m_steps; }
    const std::vector<Point> &points() const { return m_points; }

private:
    std::vector<Step> m_steps;
    std::vector<Point> m_points;
    QRectF m_bounds;
};

// An outline where it is filled: each point p goes to p * scale + offset, in painter coordinates.
struct PlacedOutline {
    const Outline *outline;
    qreal scale;
    QPointF offset;
};

// An opaque colour the fill paints beneath the outlines within a region (in painter coordinates),
// in the same pass: each pixel there is written once, the backdrop where no outline covers it and
// the outlines' colour blended over it elsewhere, and what the image held there is never read.
// The pixels are those of filling the region with the backdrop and then the outlines over it.
struct Backdrop {
    QColor colour;
    QRegion region;
};

// Fills each group of outlines as one outline, the groups one over the other in their order:
// within a group, where outlines overlap, the pixels are covered once, as when the painter fills a
// text item's glyphs as one path; a later group is blended over an earlier one, as the painter
// draws one text item after another.
bool fillOutlines(QPainter &painter, const std::vector<std::vector<PlacedOutline>> &groups, QColor colour,
                  const QRegion &clip, const std::optional<Backdrop> &backdrop = std::nullopt);

// Fills each path on its own, one after the other, in painter coordinates.
bool fillOutlines(QPainter &painter, const std::vector<QPainterPath> &outlines, QColor colour, const QRegion &clip,
                  const std::optional<Backdrop> &backdrop = std::nullopt);

} // namespace kit
