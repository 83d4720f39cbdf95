// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window.h"

#include "controls.h"
#include "geometry.h"
#include "platform/windowdrag.h"
#include "platform/windowsystem.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace kit {

namespace {

// The top-level widget: turns the window system's notifications into the window's events and
// owns the keys that belong to the window as a whole.
class WindowWidget : public QWidget {
public:
    WindowWidget(Window &window, const WindowDef &def)
        : m_window(window)
        , m_escCloses(def.escCloses)
    {
        Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint;
        if (def.minimisable)
            flags |= Qt::WindowMinimizeButtonHint;
        if (def.maximisable)
            flags |= Qt::WindowMaximizeButtonHint;
        setWindowFlags(flags);
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(QString::fromStdString(def.title));
        // A window without a title is named after the program, so that a screen reader has
        // something to say when it is activated.
        if (def.title.empty())
            setAccessibleName(QCoreApplication::applicationName());
        QPalette p = palette();
        p.setColor(QPalette::Window, toQColor(def.background));
        setPalette(p);
        setAutoFillBackground(true);
    }

protected:
    void resizeEvent(QResizeEvent *) override { m_window.fire(Event::SizeChanged); }
    void moveEvent(QMoveEvent *) override { m_window.fire(Event::Moved); }

    void keyPressEvent(QKeyEvent *e) override
    {
        if (m_escCloses && e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier)
            close();
        else
            e->ignore();
    }

    bool event(QEvent *e) override
    {
        // The first time the window gets the focus it goes to the first control of the cycle;
        // later activations give it back to the control that last held it (Qt keeps that).
        if (e->type() == QEvent::WindowActivate && !focusWidget()) {
            const auto cycle = m_window.focusCycle();
            if (!cycle.empty())
                cycle.front()->widget()->setFocus(Qt::ActiveWindowFocusReason);
        }
        return QWidget::event(e);
    }

private:
    Window &m_window;
    bool m_escCloses;
};

} // namespace

Window::Window(const WindowDef &def)
    : Control(def.name, def.controlId, Kind::Window, def.on, *this)
{
    auto *top = new WindowWidget(*this, def);
    top->resize(limitExtent(def.width), limitExtent(def.height));
    top->move(limitPosition(def.left), limitPosition(def.top));
    setWidget(top);
    m_destroyedConnection = QObject::connect(top, &QObject::destroyed, [this] {
        if (onDestroyed)
            onDestroyed();
    });
    // Another client may destroy the native window; the window is then closed like any other.
    WindowSystem::current().watchForeignDestroy(top, [this] { close(); });
}

Window::~Window()
{
    // Only the window's own watch is cut: others listen for the widget's end too, Qt's cache of
    // accessible interfaces among them, which would otherwise keep the widget's interface and
    // hand it out for the next widget made at the same address.
    if (QWidget *top = widget()) {
        QObject::disconnect(m_destroyedConnection);
        delete top;
    }
}

Control *Window::find(const std::string &name) const
{
    if (name == this->name())
        return const_cast<Window *>(this);
    for (const auto &c : m_controls)
        if (c->name() == name)
            return c.get();
    return nullptr;
}

void Window::close()
{
    if (QWidget *w = widget())
        w->close();
}

void Window::beginDrag(DragKind kind, Press press)
{
    if (QWidget *w = widget())
        beginWindowDrag(w, kind, QPoint(press.x, press.y), MaxExtent);
}

std::vector<Control *> Window::focusCycle() const
{
    std::vector<Control *> cycle;
    for (Control *c : m_focusOrder) {
        QWidget *w = c->widget();
        if (w && w->isVisibleTo(widget()) && w->isEnabled())
            cycle.push_back(c);
    }
    return cycle;
}

} // namespace kit
