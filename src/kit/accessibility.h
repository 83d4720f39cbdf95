// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What assistive technology (a screen reader, through Qt's accessibility bridge: AT-SPI on Linux)
// learns of the kit's controls. Qt's own widgets (edit box, button, label, group box) keep Qt's
// accessible interfaces; the kit's own kinds get theirs here.

#include "definition.h"

class QWidget;

namespace kit {

class Window;

// A widget of one of the kit's own kinds that has no class of its own outside the kit's sources
// says which kind it is, so that the factory can give it its accessible interface.
class AccessibleKind {
public:
    virtual ~AccessibleKind() = default;
    virtual Kind accessibleKind() const = 0;
};

// The accessible name of a picture box that is a window's resize grip.
inline constexpr const char *GripName = "调整窗口大小";

// Installs the interface factory for the kit's own kinds; later calls do nothing.
void installAccessibility();

// Ties the controls of a built window together for assistive technology: a window without a
// title is named after the program, a group box by its caption without the blank it may start
// with, an edit box inside a group box by the same caption, and a label is the label of the focusable control
// that follows it on its right in the same row.
void describeForAccessibility(Window &window);

// Tells assistive technology that the accessible name of the widget has changed.
void announceNameChanged(QWidget *widget);

} // namespace kit
