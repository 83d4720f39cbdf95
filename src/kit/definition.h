// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Window definitions as plain data: a window, its controls, their settings and the
// events bound to the program's handlers. Nothing here knows the toolkit that draws them.

#include "events.h"

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace kit {

// 0x00BBGGRR; the top byte is 0 for an ordinary colour.
using ColorValue = std::uint32_t;

// As a background: the system's face colour.
inline constexpr ColorValue DefaultColor = 0xFF000000u;

constexpr ColorValue rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return ColorValue(r) | (ColorValue(g) << 8) | (ColorValue(b) << 16);
}
constexpr std::uint8_t redOf(ColorValue c) { return c & 0xFF; }
constexpr std::uint8_t greenOf(ColorValue c) { return (c >> 8) & 0xFF; }
constexpr std::uint8_t blueOf(ColorValue c) { return (c >> 16) & 0xFF; }

enum class Kind { Window, ShapeBox, TransLabel, PicBox, EditBox, GroupBox, Label, Button, ColorPicker };

enum class Pointer { Default, PointingHand, SizeDiagonal };

enum class Event {
    Created,
    Moved,
    SizeChanged,
    Clicked,
    LeftButtonPressed,
    DoubleClicked,
    ColorChanged,
};

// The settings of each kind. The kind of a control follows from the type of its settings, so a
// definition cannot pair a kind with another kind's settings.

// A flat rectangle in its background colour, without outline or fill.
struct ShapeBoxSettings {
    static constexpr Kind kind = Kind::ShapeBox;
    ColorValue background = DefaultColor;
};

// One line of text, centred, drawn without a background.
struct TransLabelSettings {
    static constexpr Kind kind = Kind::TransLabel;
    std::string text;
    ColorValue textColor = 0x000000;
};

struct PicBoxSettings {
    static constexpr Kind kind = Kind::PicBox;
    std::span<const unsigned char> picture; // PNG bytes
    ColorValue background = DefaultColor;
};

struct EditBoxSettings {
    static constexpr Kind kind = Kind::EditBox;
    std::string text;
    ColorValue textColor = 0x000000;
    ColorValue background = 0xFFFFFF;
};

struct GroupBoxSettings {
    static constexpr Kind kind = Kind::GroupBox;
    std::string caption;
    ColorValue captionColor = 0x000000;
    ColorValue background = DefaultColor;
};

// One line of text, left-aligned and centred vertically, on its background.
struct LabelSettings {
    static constexpr Kind kind = Kind::Label;
    std::string text;
    ColorValue textColor = 0x000000;
    ColorValue background = DefaultColor;
    // The control whose name a screen reader takes from this label; empty: none.
    std::string labelFor = {};
};

struct ButtonSettings {
    static constexpr Kind kind = Kind::Button;
    std::string caption;
};

// The palette offers its colours and the colour dialog; it has no entry for "no colour".
struct ColorPickerSettings {
    static constexpr Kind kind = Kind::ColorPicker;
    ColorValue color = 0x000000;
};

using KindSettings = std::variant<ShapeBoxSettings, TransLabelSettings, PicBoxSettings, EditBoxSettings,
                                  GroupBoxSettings, LabelSettings, ButtonSettings, ColorPickerSettings>;

// An event of a control and the program's handler that runs when it fires.
struct Binding {
    Event event;
    Handler handler;
};

// One control, written with designated initialisers in the order of the members:
//   ControlDef{.name = "按钮1", .id = 0x16010024, .parent = "分组框1",
//              .left = 301, .top = 67, .width = 144, .height = 32, .focusable = true,
//              .settings = ButtonSettings{.caption = "确认"}, .on = {{Event::Clicked, &onConfirmClicked}}}
struct ControlDef {
    std::string name = {};
    std::uint32_t id = 0;
    std::string parent = {}; // a control's name, or the window's
    int left = 0, top = 0, width = 0, height = 0;
    bool visible = true;
    bool disabled = false;
    bool focusable = false;
    int focusOrder = 0;
    Pointer pointer = Pointer::Default;
    // What a screen reader calls the control where its own text does not serve; empty: its own.
    std::string accessibleName = {};
    KindSettings settings = {};
    std::vector<Binding> on = {};

    Kind kind() const
    {
        return std::visit([](const auto &s) { return std::decay_t<decltype(s)>::kind; }, settings);
    }
};

struct WindowDef {
    std::string name = {};
    std::uint32_t id = 0;        // the window as a whole
    std::uint32_t controlId = 0; // the window addressed like a control
    std::string title = {};
    int left = 0, top = 0, width = 0, height = 0;
    bool centred = true;
    bool visible = true;
    ColorValue background = DefaultColor;
    bool minimisable = true;
    bool maximisable = false;
    bool escCloses = true;
    Pointer pointer = Pointer::Default;
    std::vector<Binding> on = {};
    // Creation order.
    std::vector<ControlDef> controls = {};
    // Per parent, its children from front to back.
    struct Stack {
        std::string parent;
        std::vector<std::string> frontToBack;
    };
    std::vector<Stack> stacking = {};
};

// All windows a program carries.
struct Definition {
    std::vector<WindowDef> windows;
};

// Names the first fault that makes the definition unusable, or returns an empty string.
// Checks what the builder relies on: unique names and identifiers, parents that exist and are
// created first, stacking lists that name each child once, labels that label a control.
std::string checkDefinition(const Definition &def);

const WindowDef *findWindow(const Definition &def, std::uint32_t id);

} // namespace kit
