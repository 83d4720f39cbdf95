// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "translabel.h"

#include "accessibility.h"
#include "controls.h"

#include <QApplication>

#include <algorithm>
#include <cmath>

namespace kit {

TransLabelWidget::TransLabelWidget(const TransLabelSettings &settings, QWidget *parent)
    : LineWidget(QString::fromStdString(settings.text), parent)
    , m_color(settings.textColor)
    , m_defaultColor(settings.textColor)
{
}

void TransLabelWidget::setColor(ColorValue color)
{
    m_color = color;
    update();
}

// The label's own default colour is drawn in the theme's text colour where it would not stand out
// from the face beneath (black on a dark theme); any other colour was chosen and is drawn as it is.
QColor TransLabelWidget::drawnColor() const
{
    const QColor color = toQColor(m_color);
    if (m_color != m_defaultColor)
        return color;
    return readableTextColor(color, faceColor(), {QApplication::palette().color(QPalette::Active, QPalette::WindowText)});
}

void TransLabelWidget::setPoints(int points)
{
    m_points = std::max(points, 0);
    QFont f = QApplication::font();
    if (m_points > 0)
        f.setPixelSize(std::max(1, int(std::lround(m_points * logicalDpiY() / 72.0))));
    setFont(f);
    update();
}

// The label's rectangle without the siblings that lie beneath it: they come before the label in
// their parent's list of children.
QRegion TransLabelWidget::uncovered() const
{
    QRegion region = rect();
    for (QObject *child : parentWidget()->children()) {
        if (child == this)
            break;
        if (const auto *w = qobject_cast<const QWidget *>(child); w && w->isVisible() && !w->isWindow())
            region -= w->geometry().translated(-pos());
    }
    return region;
}

QRegion TransLabelWidget::paintedSurface() const { return surfaceColor(parentWidget()) ? uncovered() : QRegion(); }

std::optional<Backdrop> TransLabelWidget::backdrop() const
{
    if (const std::optional<QColor> colour = surfaceColor(parentWidget()))
        return Backdrop{*colour, uncovered()};
    return std::nullopt;
}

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
