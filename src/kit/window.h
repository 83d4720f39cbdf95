// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "control.h"
#include "platform/windowdrag.h"

#include <any>
#include <functional>
#include <memory>
#include <vector>

namespace kit {

// A built top-level window: a control in its own right (its identifier is the window's control
// identifier), and the owner of every control in it.
class Window : public Control {
public:
    explicit Window(const WindowDef &def);
    ~Window() override;

    Control *find(const std::string &name) const;
    template <class T> T *get(const std::string &name) const { return dynamic_cast<T *>(find(name)); }

    // Still open: not yet closed and destroyed.
    bool exists() const { return widget() != nullptr; }
    void close();

    // Hands the left press in progress, which went down where the press event says, to the
    // window system as an interactive move of the window, or a resize from its bottom-right
    // corner (see beginWindowDrag).
    void beginDrag(DragKind kind, Press press);

    // The controls that Tab walks: visible, enabled, focusable, by focus order then creation.
    std::vector<Control *> focusCycle() const;

    // Called once the window has been destroyed.
    std::function<void()> onDestroyed;

    // What the program keeps with the window for its handlers, set once the window is built (see
    // BuiltHook): its own view of the window's controls, say.
    const std::any &programData() const { return m_programData; }
    void setProgramData(std::any data) { m_programData = std::move(data); }

private:
    friend class Builder;

    // Every control of the window, in creation order.
    std::vector<std::unique_ptr<Control>> m_controls;
    // The focusable controls by focus order, then creation.
    std::vector<Control *> m_focusOrder;
    // Calls onDestroyed when the widget is destroyed.
    QMetaObject::Connection m_destroyedConnection;
    std::any m_programData;
};

} // namespace kit
