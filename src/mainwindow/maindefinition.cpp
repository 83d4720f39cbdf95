// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "maindefinition.h"

#include "resources/resources.h"

namespace mainwindow {

using namespace kit;

namespace {

// Each control is placed relative to the control named in .parent. The nine controls nest under 窗口
// via 外形框1 and 外形框2.
Definition build()
{
    // The two surfaces, one covering the other: face colour, no line, no fill.
    const ControlDef baseSurface{
        .name = "外形框1", .id = 0x1601001B, .parent = "窗口",
        .left = 0, .top = 0, .width = 528, .height = 224,
        .settings = ShapeBoxSettings{},
    };
    // The surface has the same size as 外形框1 and is its child, so it covers it. Pressing the left
    // button on the surface starts a window move.
    const ControlDef surface{
        .name = "外形框2", .id = 0x1601001C, .parent = "外形框1",
        .left = 0, .top = 0, .width = 528, .height = 224,
        .pointer = Pointer::PointingHand,
        .settings = ShapeBoxSettings{},
        .on = {{Event::LeftButtonPressed, &startWindowMove}},
    };
    // 512 and 208 are 528 − 16 and 224 − 16, which puts the 16-pixel grip in the surface's
    // bottom-right corner; layoutWindow keeps it there.
    const ControlDef grip{
        .name = "图片框1", .id = 0x1601001D, .parent = "外形框2",
        .left = 512, .top = 208, .width = 16, .height = 16,
        .pointer = Pointer::SizeDiagonal,
        .accessibleName = "调整窗口大小",
        .settings = PicBoxSettings{.picture = resources::gripPicture()},
        .on = {{Event::LeftButtonPressed, &startWindowResize}},
    };
    const ControlDef panel{
        .name = "分组框1", .id = 0x16010021, .parent = "外形框2",
        .left = 16, .top = 24, .width = 504, .height = 120,
        // The caption without the underscores that stand for a blank to fill in.
        .accessibleName = "编辑框内输入内容后点击确认即可",
        .settings = GroupBoxSettings{.caption = "___编辑框内输入内容后点击确认即可", .captionColor = rgb(0, 0, 255)},
    };
    // The picker starts black and, like the entry and the button, is focusable.
    const ControlDef picker{
        .name = "颜色选择器1", .id = 0x16010022, .parent = "分组框1",
        .left = 232, .top = 72, .width = 56, .height = 24,
        .focusable = true,
        .settings = ColorPickerSettings{.color = rgb(0, 0, 0)},
    };
    const ControlDef confirmButton{
        .name = "按钮1", .id = 0x16010024, .parent = "分组框1",
        .left = 301, .top = 67, .width = 144, .height = 32,
        .focusable = true,
        .settings = ButtonSettings{.caption = "确认"},
        .on = {{Event::Clicked, &onConfirmClicked}},
    };
    const ControlDef entry{
        .name = "编辑框1", .id = 0x16010025, .parent = "分组框1",
        .left = 16, .top = 24, .width = 464, .height = 32,
        .focusable = true,
        .accessibleName = "编辑框内输入内容后点击确认即可",
        .settings = EditBoxSettings{},
    };
    // The display starts hidden; confirm shows it, and layoutDisplayLabel replaces this position
    // and size.
    const ControlDef display{
        .name = "透明标签1", .id = 0x16010029, .parent = "外形框2",
        .left = 120, .top = 176, .width = 80, .height = 32,
        .visible = false,
        .settings = TransLabelSettings{.text = "透明标签"},
    };
    // labelFor names the picker by its control name, 颜色选择器1.
    const ControlDef caption{
        .name = "标签1", .id = 0x16010030, .parent = "分组框1",
        .left = 133, .top = 68, .width = 96, .height = 32,
        .settings = LabelSettings{.text = "字体颜色修改为：", .labelFor = "颜色选择器1"},
    };

    // The surfaces are defined 224 high, while the window is 166 high; layoutWindow sets them to
    // the window's size whenever the size-changed handler runs. In the stacking lists, the order
    // within each parent differs from the creation order.
    return Definition{{WindowDef{
        .name = "窗口", .id = WindowId, .controlId = WindowControlId,
        .title = "",
        .left = 50, .top = 50, .width = 528, .height = 166,
        .centred = true,
        .visible = true,
        .background = DefaultColor,
        .minimisable = true,
        .maximisable = false,
        .escCloses = true,
        .pointer = Pointer::Default,
        .on = {{Event::SizeChanged, &onWindowSizeChanged}},
        // Creation order.
        .controls = {baseSurface, surface, grip, panel, picker, confirmButton, entry, display, caption},
        .stacking = {
            {"外形框2", {"透明标签1", "分组框1", "图片框1"}},
            {"分组框1", {"标签1", "编辑框1", "按钮1", "颜色选择器1"}},
        },
    }}};
}

} // namespace

const Definition &definition()
{
    // The function-local static is built once, on the first call, and C++ makes that
    // initialisation thread-safe; later calls return the same object.
    static const Definition def = build();
    return def;
}

} // namespace mainwindow
