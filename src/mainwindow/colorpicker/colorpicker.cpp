// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "colorpicker.h"

#include "pickeraccessible.h"
#include "pickerwidget.h"

namespace colorpicker {

// The widget's starting colour comes from the definition's colour-picker settings; std::get throws
// std::bad_variant_access if the settings hold another kind.
ColorPicker::ColorPicker(const kit::ControlDef &def, kit::Window &window, QWidget *parent)
    : kit::ColorPicker(def, window)
{
    auto *w = new PickerWidget(std::get<kit::ColorPickerSettings>(def.settings).color, parent);
    setWidget(w);
    // Only an accepted colour fires ColorChanged; the widget is the connection's context, so the
    // connection also goes when the widget is destroyed.
    m_accepted = QObject::connect(w, &PickerWidget::colorAccepted, w, [this] { fire(kit::Event::ColorChanged); });
}

// Disconnecting here keeps the lambda, which captures this, from running on a control that is gone
// while its widget lives on.
ColorPicker::~ColorPicker() { QObject::disconnect(m_accepted); }

PickerWidget *ColorPicker::pickerWidget() const { return static_cast<PickerWidget *>(widget()); }

kit::ColorValue ColorPicker::color() const
{
    const PickerWidget *w = pickerWidget();
    // Without a widget the colour reads as 0.
    return w ? w->color() : 0;
}

void ColorPicker::setColor(kit::ColorValue color)
{
    if (PickerWidget *w = pickerWidget())
        w->setColor(color);
}

std::unique_ptr<kit::Control> create(const kit::ControlDef &def, kit::Window &window, QWidget *parent)
{
    // Installing the factory before the control builds its widget lets the picker and its palette
    // get their own accessible interfaces; repeated calls do nothing.
    installPickerAccessibility();
    return std::make_unique<ColorPicker>(def, window, parent);
}

} // namespace colorpicker
