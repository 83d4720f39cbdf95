// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The display label's widget: the line renderer (text/linewidget.h) in the label's colour and at
// its font size in points.

#include "controls.h"
#include "definition.h"
#include "text/linewidget.h"

namespace kit {

// On a shape box the label paints the box's colour beneath its text itself, wherever no other
// child of the box lies beneath it.
class TransLabelWidget : public LineWidget, public PaintsSurface {
public:
    TransLabelWidget(const TransLabelSettings &settings, QWidget *parent);

    ColorValue color() const { return m_color; }
    // What the text is drawn in.
    QColor drawnColor() const;
    void setColor(ColorValue color);
    // Points, 0 for the font's default height; -1 while no size has been set.
    int points() const { return m_points; }
    // The default interface font at that size: its family, weight and style stay.
    void setPoints(int points);

    QRegion paintedSurface() const override;

protected:
    QColor penColor() const override { return drawnColor(); }
    std::optional<Backdrop> backdrop() const override;

private:
    QRegion uncovered() const;

    ColorValue m_color;
    ColorValue m_defaultColor;
    int m_points = -1;
};

} // namespace kit
