// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What assistive technology learns of the colour picker and its palette. The closed picker is a
// combo box whose value is its colour's name; the open palette is a list with one item for each
// colour and one for the custom entry, and the hot item is announced as it moves.

class QWidget;

namespace colorpicker {

class PalettePopup;
class PickerWidget;

// Installs the interface factory for the picker and the palette; later calls do nothing.
void installPickerAccessibility();

// Tells assistive technology that the picker's value has changed.
void announceValue(PickerWidget *picker);

// Tells assistive technology which item of the palette is hot now (nothing when none is).
void announceHotItem(PalettePopup *palette);

} // namespace colorpicker
