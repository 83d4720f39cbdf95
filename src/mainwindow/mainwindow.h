// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The main window 窗口: its controls, and the four handlers bound to its events.

#include "kit/builder.h"
#include "kit/controls.h"
#include "mainwindow/maindefinition.h"

#include <functional>
#include <optional>
#include <string>

namespace mainwindow {

// Every control of a built main window, by its name.
struct Controls {
    kit::Window &窗口;
    kit::ShapeBox &外形框1;
    kit::ShapeBox &外形框2;
    kit::TransLabel &透明标签1;
    kit::GroupBox &分组框1;
    kit::Label &标签1;
    kit::EditBox &编辑框1;
    kit::Button &按钮1;
    kit::ColorPicker &颜色选择器1;
    kit::PicBox &图片框1;

    // Looks every control up; nothing when the window lacks one of them or has it of another
    // kind.
    static std::optional<Controls> resolve(kit::Window &window);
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

// For the builder (kit::Builder's onBuilt): whether the built window has every control.
bool recognises(kit::Window &window);

// Builds the main window from its definition, as start-up does, without start-up's error
// report: for tests and benchmarks.
kit::LoadResult load();

// The control kinds the kit has no widget for: the colour picker.
kit::ControlFactories factories();

} // namespace mainwindow
