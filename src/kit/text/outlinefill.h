// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRegion>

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
// Each outline is filled on its own, in painter coordinates, within clip (also in painter
// coordinates) and the painter's system clip. Returns false, having drawn nothing, where the
// painter's device, transform, composition or the outlines do not allow it; the caller then
// draws them its own way.
bool fillOutlines(QPainter &painter, const std::vector<QPainterPath> &outlines, QColor colour, const QRegion &clip);

} // namespace kit
