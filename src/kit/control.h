// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "definition.h"
#include "events.h"

#include <QPointer>
#include <QWidget>

#include <vector>

namespace kit {

class Window;

// A control of a built window: a handle on its Qt widget, through which handlers read and write
// its settings. The widget belongs to the window's widget tree, which is the control tree:
// parents, children and stacking are the widgets'. Handles outlive their widgets harmlessly.
class Control {
public:
    Control(const ControlDef &def, Window &window);
    virtual ~Control();
    Control(const Control &) = delete;
    Control &operator=(const Control &) = delete;

    const std::string &name() const { return m_name; }
    std::uint32_t id() const { return m_id; }
    Kind kind() const { return m_kind; }
    Window &window() const { return m_window; }
    QWidget *widget() const { return m_widget; }

    int left() const;
    int top() const;
    int width() const;
    int height() const;
    // Writes are limited (see geometry.h) and take effect at once.
    void setLeft(int v);
    void setTop(int v);
    void setWidth(int v);
    void setHeight(int v);

    bool isVisible() const;
    void setVisible(bool visible);
    // Gives the control the keyboard focus, whether or not Tab and clicks may give it; nothing
    // is drawn for it on a control that is not focusable.
    void setFocus();

    // Runs the handler bound to the event, unless the event gate is closed or the window is gone.
    void fire(Event event, Press press = {});

    // Installs the filter that fires the control's press events (left button) before its widget
    // receives the press.
    void installPressFilter();

protected:
    Control(std::string name, std::uint32_t id, Kind kind, std::vector<Binding> on, Window &window);
    void setWidget(QWidget *widget) { m_widget = widget; }

private:
    std::string m_name;
    std::uint32_t m_id;
    Kind m_kind;
    Window &m_window;
    QPointer<QWidget> m_widget;
    std::vector<Binding> m_on;
};

} // namespace kit
