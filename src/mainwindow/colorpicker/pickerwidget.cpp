// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pickerwidget.h"

#include "kit/controls.h"
#include "palettepopup.h"
#include "pickeraccessible.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace colorpicker {

// The colour is taken as given, without the announcement that setColor makes.
PickerWidget::PickerWidget(kit::ColorValue color, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
{
    // paintEvent fills the whole rectangle with white before anything else, so Qt need not clear
    // the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// m_palette is a QPointer, so this reads null once the popup object is destroyed, as well as after
// paletteFinished clears it.
PalettePopup *PickerWidget::palette() const { return m_palette; }

QSize PickerWidget::sizeHint() const { return QSize(56, 24); }

void PickerWidget::setColor(kit::ColorValue color)
{
    // Setting the colour the picker already has does nothing: there is no repaint and no
    // announcement to assistive technology.
    if (color == m_color)
        return;
    m_color = color;
    update();
    announceValue(this);
}

int PickerWidget::frameWidth() const
{
    QStyleOptionFrame opt;
    opt.initFrom(this);
    // The result is at least 1, so the field always has an outline, and arrowRect and swatchRect
    // always shrink by at least one pixel on each side.
    return qMax(1, style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, this));
}

QRect PickerWidget::arrowRect() const
{
    const QRect inner = rect().adjusted(frameWidth(), frameWidth(), -frameWidth(), -frameWidth());
    // The arrow is as wide as a scroll bar is thick, but at most half the inner width. For
    // example, at 56 x 24 with a frame of 1 and a scroll bar extent of 16, the inner rectangle is
    // 54 x 22, and the arrow spans x 39 to 54.
    const int width = qMin(style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this), inner.width() / 2);
    return QRect(inner.right() - width + 1, inner.top(), width, inner.height());
}

QRect PickerWidget::swatchRect() const
{
    const int fw = frameWidth();
    const QRect inner = rect().adjusted(fw, fw, -fw, -fw);
    // The swatch is the inner rectangle left of the arrow, inset by 3. Continuing the example, (1,
    // 1, 38 x 22) becomes (4, 4, 32 x 16). On a narrow picker the result can be empty, and
    // paintEvent checks for that.
    return QRect(inner.left(), inner.top(), inner.width() - arrowRect().width(), inner.height()).adjusted(3, 3, -3, -3);
}

// The picker draws in the system's colours, not in those its parent may hand down (a group box's
// caption colour, for one).
QPalette PickerWidget::systemPalette() const
{
    QPalette pal = QApplication::palette(this);
    // Disabled takes precedence; otherwise the group follows whether the window is active.
    pal.setCurrentColorGroup(!isEnabled() ? QPalette::Disabled
                                 : isActiveWindow() ? QPalette::Active
                                                    : QPalette::Inactive);
    return pal;
}

void PickerWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);

    QStyleOptionFrame field;
    field.initFrom(this);
    field.palette = systemPalette();
    field.lineWidth = frameWidth();
    field.midLineWidth = 0;
    // The style gets no focus or hover state, so it draws neither; focus is shown instead by the
    // dotted rectangle further down.
    field.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    field.state |= QStyle::State_Sunken;
    // Base is forced to white, so the field stays white whatever the style's palette holds.
    field.palette.setColor(QPalette::Base, Qt::white);
    p.fillRect(rect(), Qt::white);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &field, &p, this);

    const QRect swatch = swatchRect();
    if (swatch.isValid()) {
        // The outline is filled, not stroked, so that it covers the swatch's edge exactly at
        // any device pixel ratio.
        p.fillRect(swatch, isEnabled() ? QColor(Qt::black) : kit::faceColor());
        // Filling the inner area one pixel in from the outline leaves a one-pixel border around
        // the colour.
        p.fillRect(swatch.adjusted(1, 1, -1, -1), kit::toQColor(m_color));
    }

    // The drop-down arrow, a scroll bar's down button: pushed while the button is held on the
    // picker and while the palette is open.
    QStyleOptionButton button;
    button.initFrom(this);
    button.palette = systemPalette();
    button.rect = arrowRect();
    button.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    button.state |= isArrowPushed() ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &button, &p, this);
    QStyleOption arrow = button;
    // When pushed, the arrow glyph moves by the style's button shift, so it looks pressed in along
    // with the button.
    if (isArrowPushed())
        arrow.rect.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &button, this),
                             style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &button, this));
    arrow.rect = arrow.rect.adjusted(2, 2, -2, -2);
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &p, this);

    // A dotted focus rectangle just inside the swatch, in black or white, whichever shows.
    if (hasFocus() && swatch.width() > 4 && swatch.height() > 4) {
        const QColor c = kit::toQColor(m_color);
        // Dark colours get white dots. For example, pure blue has qGray (0·11 + 0·16 + 255·5) / 32
        // = 39, which is below 128, so the dots are white.
        QPen pen(qGray(c.rgb()) < 128 ? Qt::white : Qt::black);
        pen.setDashPattern({1, 1});
        pen.setCosmetic(true);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // drawRect's outline reaches one pixel past the rectangle's right and bottom edges, so -3
        // there keeps the dots two pixels inside on every side.
        p.drawRect(swatch.adjusted(2, 2, -3, -3));
    }
}

void PickerWidget::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    // The flag records that the press began here, so a release from a press that started elsewhere
    // cannot open the palette.
    m_pressStarted = true;
    m_pressed = true;
    update();
}

void PickerWidget::mouseMoveEvent(QMouseEvent *e)
{
    if (!m_pressStarted)
        return;
    // While the button is held, dragging off the picker raises the arrow and dragging back pushes
    // it again.
    const bool inside = rect().contains(e->position().toPoint());
    if (inside != m_pressed) {
        m_pressed = inside;
        update();
    }
}

void PickerWidget::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton || !m_pressStarted)
        return;
    m_pressStarted = false;
    m_pressed = false;
    update();
    // The palette opens only on a release inside the picker, and not a second time while it is
    // already open.
    if (rect().contains(e->position().toPoint()) && !m_open)
        openPalette();
}

void PickerWidget::keyPressEvent(QKeyEvent *e)
{
    // The keys that open a combo box on every desktop; Space is not one of them here. Any other
    // key goes on to the window (Esc closes it).
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    // The keypad modifier is dropped, so the keypad's arrow keys count the same as the main arrow
    // keys.
    const bool altArrow = (e->key() == Qt::Key_Down || e->key() == Qt::Key_Up) && mods == Qt::AltModifier;
    const bool f4 = e->key() == Qt::Key_F4 && mods == Qt::NoModifier;
    if (altArrow || f4) {
        e->accept();
        openPalette();
        return;
    }
    // QWidget's handler ignores the event, which lets it travel on to the parent widgets.
    QWidget::keyPressEvent(e);
}

void PickerWidget::focusInEvent(QFocusEvent *e)
{
    // A repaint draws or removes the dotted focus rectangle.
    update();
    QWidget::focusInEvent(e);
}

void PickerWidget::focusOutEvent(QFocusEvent *e)
{
    update();
    QWidget::focusOutEvent(e);
}

void PickerWidget::changeEvent(QEvent *e)
{
    // These changes affect the colour group and the style metrics that the painting uses.
    if (e->type() == QEvent::EnabledChange || e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange)
        update();
    QWidget::changeEvent(e);
}

void PickerWidget::openPalette()
{
    if (m_open)
        return;
    m_open = true;
    // The colour at opening is kept so that a cancelled palette can restore it.
    m_opening = m_color;
    auto *palette = new PalettePopup(m_opening, this);
    m_palette = palette;
    connect(palette, &PalettePopup::finished, this, &PickerWidget::paletteFinished);
    // The repaint draws the arrow pushed, since isArrowPushed includes m_open.
    update();
    // bottomLeft is the last pixel row of the picker, so adding 1 puts the popup directly beneath
    // it.
    palette->popup(mapToGlobal(rect().bottomLeft() + QPoint(0, 1)));
}

void PickerWidget::paletteFinished(bool ok, kit::ColorValue color)
{
    // deleteLater is used because the popup is still emitting finished; deleting it immediately
    // would destroy the sender in the middle of the emit.
    if (m_palette)
        m_palette->deleteLater();
    m_palette = nullptr;
    m_open = false;
    if (ok) {
        const bool changed = color != m_color;
        m_color = color;
        update();
        if (changed)
            announceValue(this);
        // colorAccepted is emitted on every OK, even when the colour is unchanged; the
        // announcement happens only on a change.
        Q_EMIT colorAccepted();
    } else {
        // Cancel puts back the colour from opening time, which also discards any setColor made
        // while the palette was open.
        m_color = m_opening;
        update();
    }
}

} // namespace colorpicker
