// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "definition.h"
#include "events.h"
#include "window.h"

#include <functional>
#include <map>
#include <memory>

namespace kit {

using ControlFactory = std::function<std::unique_ptr<Control>(const ControlDef &, Window &, QWidget *parent)>;
using ControlFactories = std::map<Kind, ControlFactory>;
// Runs once the window and all its controls exist, before any event of theirs: the program
// resolves what its handlers work on, once, and keeps it with the window
// (Window::setProgramData). False makes the load fail.
using BuiltHook = std::function<bool(Window &)>;

enum class LoadError { None, WindowMissing, CreationFailed };

struct LoadResult {
    std::unique_ptr<Window> window;
    LoadError error = LoadError::None;
    std::string detail; // what failed, for tests and diagnostics
};

// Builds a window from its definition: the window first, then its controls in creation order,
// each in its parent at its stored left and top, siblings stacked, visibility applied; no
// handler runs meanwhile. Then fires created, moved and size-changed (each only while the
// window exists) and shows it, centred on the primary screen if so defined.
// Factories override or add the widget of a kind (the colour picker has none of its own).
class Builder {
public:
    explicit Builder(const Definition &def, ControlFactories factories = {}, BuiltHook onBuilt = {});
    LoadResult load(std::uint32_t windowId);

    // Where a window of this size is centred on a screen of that size.
    static QPoint centredPosition(QSize screen, QSize window);

private:
    std::unique_ptr<Control> create(const ControlDef &def, Window &window, QWidget *parent);

    const Definition &m_def;
    ControlFactories m_factories;
    BuiltHook m_onBuilt;
};

} // namespace kit
