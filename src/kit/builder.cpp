// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "builder.h"

#include "accessibility.h"
#include "controls.h"
#include "geometry.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <stdexcept>

namespace kit {

namespace {

Qt::CursorShape cursorShape(Pointer pointer, Kind kind)
{
    switch (pointer) {
    case Pointer::PointingHand: return Qt::PointingHandCursor;
    case Pointer::SizeDiagonal: return Qt::SizeFDiagCursor;
    case Pointer::Default: break;
    }
    return kind == Kind::EditBox ? Qt::IBeamCursor : Qt::ArrowCursor;
}

template <class T> ControlFactory factoryOf()
{
    return [](const ControlDef &def, Window &window, QWidget *parent) -> std::unique_ptr<Control> {
        return std::make_unique<T>(def, window, parent);
    };
}

} // namespace

Builder::Builder(const Definition &def, ControlFactories factories, BuiltHook onBuilt)
    : m_def(def)
    , m_factories{
          {Kind::ShapeBox, factoryOf<ShapeBox>()}, {Kind::TransLabel, factoryOf<TransLabel>()},
          {Kind::PicBox, factoryOf<PicBox>()},     {Kind::EditBox, factoryOf<EditBox>()},
          {Kind::GroupBox, factoryOf<GroupBox>()}, {Kind::Label, factoryOf<Label>()},
          {Kind::Button, factoryOf<Button>()},
      }
    , m_onBuilt(std::move(onBuilt))
{
    for (auto &[kind, factory] : factories)
        m_factories[kind] = std::move(factory);
}

QPoint Builder::centredPosition(QSize screen, QSize window)
{
    // Integer division truncates toward zero, also for a screen smaller than the window.
    return QPoint((screen.width() - window.width()) / 2, (screen.height() - window.height()) / 2);
}

std::unique_ptr<Control> Builder::create(const ControlDef &def, Window &window, QWidget *parent)
{
    auto it = m_factories.find(def.kind());
    if (it == m_factories.end() || !it->second)
        throw std::runtime_error(def.name + " is of a kind the kit has no widget for");
    std::unique_ptr<Control> control = it->second(def, window, parent);
    if (!control || !control->widget())
        throw std::runtime_error(def.name + " was not created");
    return control;
}

LoadResult Builder::load(std::uint32_t windowId)
{
    LoadResult result;
    const WindowDef *def = findWindow(m_def, windowId);
    if (!def) {
        result.error = LoadError::WindowMissing;
        result.detail = "no window with that identifier";
        return result;
    }

    installAccessibility();

    std::unique_ptr<Window> window;
    try {
        // Nothing of the program runs while the window is being put together.
        const EventGate::Closed closed;
        window = std::make_unique<Window>(*def);
        QWidget *top = window->widget();
        std::vector<std::pair<int, Control *>> focusable;
        for (const ControlDef &c : def->controls) {
            // Created in its parent, on top of the siblings created before it.
            std::unique_ptr<Control> control = create(c, *window, window->find(c.parent)->widget());
            QWidget *w = control->widget();
            w->setGeometry(limitPosition(c.left), limitPosition(c.top), limitExtent(c.width), limitExtent(c.height));
            w->setEnabled(!c.disabled);
            w->setFocusPolicy(c.focusable ? Qt::StrongFocus : Qt::NoFocus);
            w->setHidden(!c.visible);
            if (!c.accessibleName.empty())
                w->setAccessibleName(QString::fromStdString(c.accessibleName));
            // A group box takes no presses and shows the pointer of what lies beneath it. Every
            // other kind keeps the presses inside it, handled or not, where Qt would hand an
            // ignored one on to the parent.
            if (c.kind() != Kind::GroupBox) {
                w->setCursor(cursorShape(c.pointer, c.kind()));
                w->setAttribute(Qt::WA_NoMousePropagation);
                control->installPressFilter();
            }
            if (c.focusable)
                focusable.emplace_back(c.focusOrder, control.get());
            window->m_controls.push_back(std::move(control));
        }
        top->setCursor(cursorShape(def->pointer, Kind::Window));
        // Stacking (Qt's raise): the listed children front to back, above the unlisted ones.
        for (const auto &s : def->stacking)
            for (auto it = s.frontToBack.rbegin(); it != s.frontToBack.rend(); ++it)
                window->find(*it)->widget()->raise();
        std::stable_sort(focusable.begin(), focusable.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        for (const auto &[order, control] : focusable)
            window->m_focusOrder.push_back(control);
        // A label gives its text to the control it labels, as the name a screen reader says.
        for (const ControlDef &c : def->controls)
            if (const auto *s = std::get_if<LabelSettings>(&c.settings); s && !s->labelFor.empty())
                if (Control *target = window->find(s->labelFor))
                    static_cast<QLabel *>(window->find(c.name)->widget())->setBuddy(target->widget());

        // Tab walks the focus cycle; everything else takes no focus.
        const auto cycle = window->focusCycle();
        for (std::size_t i = 0; i + 1 < cycle.size(); ++i)
            QWidget::setTabOrder(cycle[i]->widget(), cycle[i + 1]->widget());

        // The window keeps its size however the platform set it up.
        top->resize(std::max(1, limitExtent(def->width)), std::max(1, limitExtent(def->height)));
        if (def->centred) {
            const QScreen *screen = QGuiApplication::primaryScreen();
            const QRect full = screen ? screen->geometry() : QRect();
            top->move(full.topLeft() + centredPosition(full.size(), top->size()));
        }
        if (m_onBuilt && !m_onBuilt(*window))
            throw std::runtime_error("the program does not recognise the window's controls");
    } catch (const std::exception &e) {
        result.error = LoadError::CreationFailed;
        result.detail = e.what();
        return result;
    }

    // The load-time events, before the window is first shown.
    QPointer<QWidget> top = window->widget();
    for (Event e : {Event::Created, Event::Moved, Event::SizeChanged})
        window->fire(e); // each only while the window exists
    if (top && def->visible) {
        top->show();
        top->activateWindow();
    }
    result.window = std::move(window);
    return result;
}

} // namespace kit
