#pragma once

#include "control.h"
#include "windowdrag.h"

#include <QPoint>

#include <functional>
#include <memory>
#include <vector>

namespace kit {

// A built top-level window: a control in its own right (addressed by its control identifier),
// and the owner of every control in it.
class Window : public Control {
public:
    explicit Window(const WindowDef &def);
    ~Window() override;

    std::uint32_t windowId() const { return m_windowId; }

    Control *find(const std::string &name) const;
    Control *find(std::uint32_t id) const;
    template <class T> T *get(const std::string &name) const { return dynamic_cast<T *>(find(name)); }

    // Outer size and position of the top-level window (it has no frame).
    void setLeft(int v) override;
    void setTop(int v) override;
    void setWidth(int v) override;
    void setHeight(int v) override;

    // Still open: not yet closed and destroyed.
    bool exists() const { return widget() != nullptr; }
    void close();

    // Hands the left press in progress to the window system as an interactive move of the
    // window, or a resize from its bottom-right corner (see beginWindowDrag).
    void beginDrag(DragKind kind);

    // The controls that Tab walks: visible, enabled, focusable, by focus order then creation.
    std::vector<Control *> focusCycle() const;

    // The control that a press at this point (window coordinates) goes to: the topmost visible
    // control there that takes presses; the window itself where none does.
    Control *controlAt(QPoint pos) const;

    // Called once the window has been destroyed.
    std::function<void()> onDestroyed;

private:
    friend class Builder;
    friend class WindowWidget;
    friend class PressRouter;

    void adopt(std::unique_ptr<Control> control, bool focusable, int focusOrder);
    Control *controlAt(const Control &parent, QPoint posInParent) const;
    void widgetDestroyed();

    std::uint32_t m_windowId;
    bool m_escCloses;
    struct Entry {
        std::unique_ptr<Control> control;
        bool focusable;
        int focusOrder;
    };
    std::vector<Entry> m_controls; // creation order
    class PressRouter *m_router = nullptr;
    // Where the left press being handled went down, in global coordinates.
    QPoint m_pressPosition;
};

} // namespace kit
