// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "controls.h"

#include "accessibility.h"
#include "translabelwidget.h"

#include <QApplication>

namespace kit {

namespace {
TransLabelWidget *labelWidget(QWidget *w) { return static_cast<TransLabelWidget *>(w); }
} // namespace

TransLabel::TransLabel(const ControlDef &def, Window &window, QWidget *parent)
    : Control(def, window)
{
    setWidget(new TransLabelWidget(std::get<TransLabelSettings>(def.settings), parent));
}

std::string TransLabel::text() const
{
    return widget() ? labelWidget(widget())->text().toStdString() : std::string();
}

void TransLabel::setText(const std::string &text)
{
    if (auto *w = labelWidget(widget())) {
        w->setText(QString::fromStdString(text));
        announceNameChanged(w);
    }
}

ColorValue TransLabel::textColor() const { return widget() ? labelWidget(widget())->color() : 0; }

void TransLabel::setTextColor(ColorValue color)
{
    if (auto *w = labelWidget(widget()))
        w->setColor(color);
}

int TransLabel::fontSize() const { return widget() ? std::max(labelWidget(widget())->points(), 0) : 0; }

void TransLabel::setFontSize(int points)
{
    if (auto *w = labelWidget(widget()))
        w->setPoints(points);
}

QFont TransLabel::font() const { return widget() ? widget()->font() : QApplication::font(); }

} // namespace kit
