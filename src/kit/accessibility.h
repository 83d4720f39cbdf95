// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What assistive technology (a screen reader, through Qt's accessibility bridge: AT-SPI on Linux)
// learns of the kit's controls. Qt's own widgets (edit box, button, label, group box) keep Qt's
// accessible interfaces; the kit's own kinds get theirs here.

#include "definition.h"

#include <QAccessibleTextInterface>

class QWidget;

namespace kit {

// A widget of one of the kit's own kinds that has no class of its own outside the kit's sources
// says which kind it is, so that the factory can give it its accessible interface.
class AccessibleKind {
public:
    virtual ~AccessibleKind() = default;
    virtual Kind accessibleKind() const = 0;
};

// The text interface of a widget that shows a text a screen reader reads whole: read-only,
// without selection or caret. The interface gives shownText().
class ReadOnlyAccessibleText : public QAccessibleTextInterface {
public:
    virtual QString shownText() const = 0;

    void selection(int, int *start, int *end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override;
    int characterCount() const override { return int(shownText().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int *start, int *end) const override;
};

// Installs the interface factory for the kit's own kinds; later calls do nothing.
void installAccessibility();

// Tells assistive technology that the accessible name of the widget has changed.
void announceNameChanged(QWidget *widget);

} // namespace kit
