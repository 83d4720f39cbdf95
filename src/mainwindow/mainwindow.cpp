// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mainwindow.h"

#include "kit/runtimeerror.h"
#include "mainwindow/colorpicker/colorpicker.h"

#include <any>
#include <new>

namespace mainwindow {

// any_cast on a pointer returns null when the window's data is not a Controls, which is how other
// windows get null.
const Controls *Controls::of(const kit::Window &window) { return std::any_cast<Controls>(&window.programData()); }

bool resolveControls(kit::Window &window)
{
    auto *baseSurface = window.get<kit::ShapeBox>("外形框1");
    auto *surface = window.get<kit::ShapeBox>("外形框2");
    auto *display = window.get<kit::TransLabel>("透明标签1");
    auto *panel = window.get<kit::GroupBox>("分组框1");
    auto *caption = window.get<kit::Label>("标签1");
    auto *entry = window.get<kit::EditBox>("编辑框1");
    auto *confirmButton = window.get<kit::Button>("按钮1");
    auto *picker = window.get<kit::ColorPicker>("颜色选择器1");
    auto *grip = window.get<kit::PicBox>("图片框1");
    // When any lookup fails, by name or by kind, the window's program data is left untouched.
    if (!baseSurface || !surface || !display || !panel || !caption || !entry || !confirmButton || !picker || !grip)
        return false;
    // Controls holds references into the window's own controls and is stored in the window's own
    // data.
    window.setProgramData(
        Controls{window, *baseSurface, *surface, *display, *panel, *caption, *entry, *confirmButton, *picker, *grip});
    return true;
}

void layoutDisplayLabel(const Controls &c)
{
    // Each step reads the window's size afresh.
    c.display.setWidth(c.window.width());
    c.display.setLeft(0);
    // For example, a window of 528 x 166 gives a label 528 wide and 116 high, starting at y 40,
    // with a font size of 66.
    c.display.setHeight(c.window.height() - 50);
    c.display.setTop(40);
    c.display.setFontSize(c.window.height() - 100);
}

void layoutWindow(const Controls &c)
{
    c.baseSurface.setWidth(c.window.width());
    c.baseSurface.setHeight(c.window.height());
    c.surface.setWidth(c.window.width());
    c.surface.setHeight(c.window.height());
    layoutDisplayLabel(c);
    // The grip is 16 pixels, so this keeps it flush in the bottom-right corner.
    c.grip.setLeft(c.window.width() - 16);
    c.grip.setTop(c.window.height() - 16);
}

void confirm(const Controls &c, const TextCopier &copyText)
{
    c.display.setVisible(true);
    {
        std::string copy;
        try {
            // Without a copier, the text comes from the entry itself; a copier given by the caller
            // can stand in for it, for instance one that throws.
            copy = copyText ? copyText(c.entry) : c.entry.text();
        } catch (const std::bad_alloc &) {
            // The size reported is the text's byte count plus one; for example, a 5-byte text
            // reports 6.
            const std::size_t bytes = c.entry.textBytes() + 1;
            kit::runtimeError(0, "分配 " + std::to_string(bytes) + " 字节内存失败!");
        }
        c.display.setText(copy);
    } // the copy is released here
    // The colour is the one the picker holds when confirm runs.
    c.display.setTextColor(c.picker.color());
    c.panel.setVisible(false);
    // Bounds and font size are set again from the window's current size.
    layoutDisplayLabel(c);
    // The focus left with the panel; the label takes it, so that a screen reader reads what is
    // now shown and Esc still reaches the window.
    c.display.setFocus();
}

void onWindowSizeChanged(kit::Control &sender, kit::Press)
{
    // A window whose controls were not resolved gets null here, and the handler then does nothing.
    if (const Controls *c = Controls::of(sender.window()))
        layoutWindow(*c);
}

void onConfirmClicked(kit::Control &sender, kit::Press)
{
    if (const Controls *c = Controls::of(sender.window()))
        confirm(*c);
}

void startWindowMove(kit::Control &sender, kit::Press press) { sender.window().beginDrag(kit::DragKind::Move, press); }

void startWindowResize(kit::Control &sender, kit::Press press)
{
    sender.window().beginDrag(kit::DragKind::ResizeBottomRight, press);
}

// resolveControls is passed as the builder's onBuilt, so the handlers find their controls once the
// window is built.
kit::LoadResult load() { return kit::Builder(definition(), factories(), resolveControls).load(WindowId); }

kit::ControlFactories factories() { return {{kit::Kind::ColorPicker, colorpicker::create}}; }

} // namespace mainwindow
