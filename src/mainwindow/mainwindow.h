// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The main window 窗口: its controls, and the four handlers bound to its events.

#include "kit/builder.h"
#include "kit/controls.h"
#include "mainwindow/maindefinition.h"

#include <functional>
#include <string>

namespace mainwindow {

// Every control of a built main window, by its role. The definition names them as data (外形框1,
// 外形框2, …); resolveControls looks them up by those names once the window is built.
struct Controls {
    kit::Window &window;             // 窗口
    kit::ShapeBox &baseSurface;      // 外形框1, always covered by the surface
    kit::ShapeBox &surface;          // 外形框2: a press on it moves the window
    kit::TransLabel &display;        // 透明标签1: the confirmed text in large letters
    kit::GroupBox &panel;            // 分组框1: the input panel
    kit::Label &caption;             // 标签1: the text in front of the picker
    kit::EditBox &entry;             // 编辑框1
    kit::Button &confirmButton;      // 按钮1
    kit::ColorPicker &picker;        // 颜色选择器1
    kit::PicBox &grip;               // 图片框1: a press on it resizes the window

    // The controls kept with a window that resolveControls accepted; null for any other window.
    static const Controls *of(const kit::Window &window);
};

// Fits the display label to the window and sets its font size from the window's height.
void layoutDisplayLabel(const Controls &c);

// What the size-changed handler does: surfaces to the window's size, the label, the grip into
// the corner.
void layoutWindow(const Controls &c);

// How the confirm command takes its copy of the entered text; it throws std::bad_alloc when
// the memory cannot be had.
using TextCopier = std::function<std::string(const kit::EditBox &)>;

// The confirm command: the entered text and the picked colour go to the display label, which
// is shown while the input panel goes for good.
void confirm(const Controls &c, const TextCopier &copyText = {});

// For the builder (kit::Builder's onBuilt): looks every control of the built window up and keeps
// them with it for the handlers; false when the window lacks one of them or has it of another
// kind.
bool resolveControls(kit::Window &window);

// Builds the main window from its definition, as start-up does, without start-up's error
// report: for tests and benchmarks.
kit::LoadResult load();

// The control kinds the kit has no widget for: the colour picker.
kit::ControlFactories factories();

} // namespace mainwindow
