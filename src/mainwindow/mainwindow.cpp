// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mainwindow.h"

#include "kit/geometry.h"
#include "kit/runtimeerror.h"
#include "mainwindow/colorpicker/colorpicker.h"

#include <new>

namespace mainwindow {

namespace {

int windowWidth(const Controls &c) { return c.窗口.width(); }
int windowHeight(const Controls &c) { return c.窗口.height(); }

} // namespace

std::optional<Controls> Controls::resolve(kit::Window &window)
{
    auto *shape1 = window.get<kit::ShapeBox>("外形框1");
    auto *shape2 = window.get<kit::ShapeBox>("外形框2");
    auto *label = window.get<kit::TransLabel>("透明标签1");
    auto *group = window.get<kit::GroupBox>("分组框1");
    auto *caption = window.get<kit::Label>("标签1");
    auto *edit = window.get<kit::EditBox>("编辑框1");
    auto *button = window.get<kit::Button>("按钮1");
    auto *picker = window.get<kit::ColorPicker>("颜色选择器1");
    auto *grip = window.get<kit::PicBox>("图片框1");
    if (!shape1 || !shape2 || !label || !group || !caption || !edit || !button || !picker || !grip)
        return std::nullopt;
    return Controls{window, *shape1, *shape2, *label, *group, *caption, *edit, *button, *picker, *grip};
}

void layoutDisplayLabel(const Controls &c)
{
    // Each step reads the window's size afresh.
    c.透明标签1.setWidth(windowWidth(c));
    c.透明标签1.setLeft(0);
    c.透明标签1.setHeight(kit::truncate(double(windowHeight(c)) - 50.0));
    c.透明标签1.setTop(40);
    c.透明标签1.setFontSize(kit::truncate(double(windowHeight(c)) - 100.0));
}

void layoutWindow(const Controls &c)
{
    c.外形框1.setWidth(windowWidth(c));
    c.外形框1.setHeight(windowHeight(c));
    c.外形框2.setWidth(windowWidth(c));
    c.外形框2.setHeight(windowHeight(c));
    layoutDisplayLabel(c);
    c.图片框1.setLeft(kit::truncate(double(windowWidth(c)) - 16.0));
    c.图片框1.setTop(kit::truncate(double(windowHeight(c)) - 16.0));
}

void confirm(const Controls &c, const TextCopier &copyText)
{
    c.透明标签1.setVisible(true);
    {
        std::string copy;
        try {
            copy = copyText ? copyText(c.编辑框1) : c.编辑框1.text();
        } catch (const std::bad_alloc &) {
            const std::size_t bytes = c.编辑框1.textBytes() + 1;
            kit::runtimeError(0, "分配 " + std::to_string(bytes) + " 字节内存失败!");
        }
        c.透明标签1.setText(copy);
    } // the copy is released here
    c.透明标签1.setTextColor(c.颜色选择器1.color());
    c.分组框1.setVisible(false);
    layoutDisplayLabel(c);
    // The focus left with the panel; the label takes it, so that a screen reader reads what is
    // now shown and Esc still reaches the window.
    c.透明标签1.setFocus();
}

void onWindowSizeChanged(kit::Control &sender, kit::Press)
{
    if (const std::optional<Controls> c = Controls::resolve(sender.window()))
        layoutWindow(*c);
}

void onConfirmClicked(kit::Control &sender, kit::Press)
{
    if (const std::optional<Controls> c = Controls::resolve(sender.window()))
        confirm(*c);
}

void startWindowMove(kit::Control &sender, kit::Press press) { sender.window().beginDrag(kit::DragKind::Move, press); }

void startWindowResize(kit::Control &sender, kit::Press press)
{
    sender.window().beginDrag(kit::DragKind::ResizeBottomRight, press);
}

bool recognises(kit::Window &window) { return Controls::resolve(window).has_value(); }

kit::LoadResult load() { return kit::Builder(definition(), factories(), recognises).load(WindowId); }

kit::ControlFactories factories() { return {{kit::Kind::ColorPicker, colorpicker::create}}; }

} // namespace mainwindow
