// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The colour dialog behind the palette's custom entry: the system's own where the system has one
// (colordialog_windows.cpp), Qt's elsewhere (colordialog_qt.cpp).

#include "kit/definition.h"

#include <qnamespace.h>

#include <optional>

class QWidget;

namespace colorpicker {

// Runs the colour dialog modally over the application, in its basic form, and returns the
// confirmed colour, or nothing when it is cancelled or cannot be shown. The initial colour is
// preselected when given. Its 16 custom colours start white in every run and live only as long
// as the process.
std::optional<kit::ColorValue> askColor(QWidget *parent, std::optional<kit::ColorValue> initial);

// Whether the dialog is Qt's, a QColorDialog among the application's widgets that a test can
// drive; the system's dialog is a window of the system's own.
bool usesQtColorDialog();

// The window flags of a window of the program that stays on screen beneath the open dialog (the
// palette): borderless, taking no focus, and stacked by the window system below the dialog.
Qt::WindowFlags flagsBeneathDialog();

} // namespace colorpicker
