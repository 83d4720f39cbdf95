// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The control kinds. Each is a handle over a small Qt widget that draws the kind as its settings say.

#include "control.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRegion>

#include <initializer_list>
#include <optional>

namespace kit {

// The system's face colour, and a colour value as Qt sees it (the default colour gives the face).
QColor faceColor();
QColor toQColor(ColorValue value);
ColorValue fromQColor(const QColor &color);

// The contrast ratio between two opaque colours as WCAG 2 defines it: from 1 (the same
// luminance) to 21 (black on white).
double contrastRatio(const QColor &a, const QColor &b);
// The least contrast a text keeps against what lies beneath it.
inline constexpr double MinTextContrast = 4.5;
// The colour a text fixed in the wanted colour is drawn in over the background: the wanted colour
// itself where it keeps MinTextContrast (as in the default look), otherwise the first of the
// theme's candidates that does (a dark theme's light text colour), otherwise black or white,
// whichever stands out more.
QColor readableTextColor(const QColor &wanted, const QColor &background, std::initializer_list<QColor> candidates);

// A widget on a shape box (its parent, one solid colour) that paints the box's colour itself over
// part of its own rectangle, in one pass with what it draws there; the box leaves that part to it,
// so that no pixel is painted twice.
class PaintsSurface {
public:
    // That part, in the widget's own coordinates, asked each time the box paints.
    virtual QRegion paintedSurface() const = 0;

protected:
    ~PaintsSurface() = default;
};

// The colour of a shape box's widget; none for any other widget.
std::optional<QColor> surfaceColor(const QWidget *widget);

class ShapeBox : public Control {
public:
    ShapeBox(const ControlDef &def, Window &window, QWidget *parent);
};

class TransLabel : public Control {
public:
    TransLabel(const ControlDef &def, Window &window, QWidget *parent);

    std::string text() const;
    void setText(const std::string &text);
    ColorValue textColor() const;
    void setTextColor(ColorValue color);
    // Points; a negative size is stored as 0, which means the font's default height.
    int fontSize() const;
    void setFontSize(int points);
    // The font it draws with.
    QFont font() const;
};

class PicBox : public Control {
public:
    // Throws std::runtime_error when the picture cannot be decoded.
    PicBox(const ControlDef &def, Window &window, QWidget *parent);
};

class EditBox : public Control {
public:
    // The most UTF-16 units the box keeps; what does not fit is dropped in whole characters.
    static constexpr int MaxLength = 32767;

    EditBox(const ControlDef &def, Window &window, QWidget *parent);
    std::string text() const;
    // Length of the text in UTF-8 bytes, found without copying it.
    std::size_t textBytes() const;
    void setText(const std::string &text);
};

// Takes no presses: a press on its frame, caption or blank inside goes to what lies beneath it.
class GroupBox : public Control {
public:
    GroupBox(const ControlDef &def, Window &window, QWidget *parent);
};

class Label : public Control {
public:
    Label(const ControlDef &def, Window &window, QWidget *parent);
};

class Button : public Control {
public:
    Button(const ControlDef &def, Window &window, QWidget *parent);
};

// The colour picker's interface; its widget comes from the program (the ControlFactories given
// to the Builder).
class ColorPicker : public Control {
public:
    using Control::Control;
    virtual ColorValue color() const = 0;
    virtual void setColor(ColorValue color) = 0;
};

} // namespace kit
