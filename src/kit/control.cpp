// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "control.h"

#include "geometry.h"
#include "window.h"

#include <QMouseEvent>

namespace kit {

namespace {

// Fires the left-button-pressed event of a control, or the double-click event for the second
// press of a double-click, before its widget receives the press. Presses that the widget lets
// through reach its parent's control the same way.
class PressFilter : public QObject {
public:
    PressFilter(Control &control, QWidget *widget)
        : QObject(widget)
        , m_control(control)
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick)
            return false;
        const auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() != Qt::LeftButton)
            return false;
        const QPoint at = me->globalPosition().toPoint();
        QPointer<QObject> guard = watched;
        m_control.fire(type == QEvent::MouseButtonDblClick ? Event::DoubleClicked : Event::LeftButtonPressed,
                       Press{at.x(), at.y()});
        // A handler that took the widget away leaves nothing to deliver the press to.
        return !guard;
    }

private:
    Control &m_control;
};

} // namespace

Control::Control(const ControlDef &def, Window &window)
    : Control(def.name, def.id, def.kind(), def.on, window)
{
}

Control::Control(std::string name, std::uint32_t id, Kind kind, std::vector<Binding> on, Window &window)
    : m_name(std::move(name))
    , m_id(id)
    , m_kind(kind)
    , m_window(window)
    , m_on(std::move(on))
{
}

Control::~Control() = default;

int Control::left() const { return m_widget ? m_widget->x() : 0; }
int Control::top() const { return m_widget ? m_widget->y() : 0; }
int Control::width() const { return m_widget ? m_widget->width() : 0; }
int Control::height() const { return m_widget ? m_widget->height() : 0; }

void Control::setLeft(int v)
{
    if (m_widget)
        m_widget->move(limitPosition(v), m_widget->y());
}

void Control::setTop(int v)
{
    if (m_widget)
        m_widget->move(m_widget->x(), limitPosition(v));
}

void Control::setWidth(int v)
{
    if (m_widget)
        m_widget->resize(limitExtent(v), m_widget->height());
}

void Control::setHeight(int v)
{
    if (m_widget)
        m_widget->resize(m_widget->width(), limitExtent(v));
}

bool Control::isVisible() const { return m_widget && !m_widget->isHidden(); }

void Control::setVisible(bool visible)
{
    if (m_widget)
        m_widget->setVisible(visible);
}

void Control::setFocus()
{
    if (m_widget)
        m_widget->setFocus(Qt::OtherFocusReason);
}

void Control::fire(Event event, Press press)
{
    if (!EventGate::open() || !m_window.exists())
        return;
    for (const Binding &b : m_on)
        if (b.event == event && b.handler)
            return b.handler(*this, press);
}

void Control::installPressFilter()
{
    if (m_widget)
        new PressFilter(*this, m_widget);
}

} // namespace kit
