// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the move and resize tests share, with the window manager and without one: the drags they
// make and what they expect of the window after each.

#include "drag.h"
#include "program.h"
#include "xinput.h"

#include <QMetaType>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace e2e {

enum class Outcome { Nothing, Moves, Resizes };

// A window-local point; negative coordinates count from the right or bottom edge (-1 is the
// last column or row).
QPoint resolve(QPoint p, QSize size);

// Where a drag by delta should leave a window that was at start.
QRect expectedGeometry(const QRect &start, QPoint delta, Outcome outcome);

// After a change of size: the grip shows its picture in the bottom-right corner, and every
// other pixel is the face colour of the surface. The input panel lies above the surface and the
// grip and is not looked at. Empty when all is well, else the first fault.
QString layoutFaults(const Program &program, QSize size);

// Drags from a window-local point and checks what became of the window.
void checkDrag(Program &program, XInput &input, QPoint local, QPoint delta, Outcome outcome, DragSteps steps = {});

// Types a text into the edit box and confirms it: the panel goes, the label shows the text.
void confirmText(Program &program, XInput &input);

// The rows of the still-press and double-click tests: the bare surface moves, the grip resizes.
void stillPressData();

// A press released where it was pressed leaves the window as it was; the operation it started
// ended with the release, so the pointer then moves on its own; the next drag works as ever.
void checkStillPress(Program &program, XInput &input, QPoint local, Outcome dragOutcome);

// The first press of a double-click starts an operation that ends at once with its release;
// the second press, held and dragged, is the double-click's and drags nothing.
void checkDoubleClick(Program &program, XInput &input, QPoint local, Outcome dragOutcome);

} // namespace e2e

Q_DECLARE_METATYPE(e2e::Outcome)
