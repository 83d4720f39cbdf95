// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Window definitions for tests: one control or one window in a line, the rest at its default.

#include "kit/definition.h"

#include <QRect>

#include <string>
#include <vector>

namespace testsupport {

// A control at a place in its parent; its settings give its kind.
inline kit::ControlDef control(std::string name, std::uint32_t id, std::string parent, QRect geometry,
                               kit::KindSettings settings)
{
    return kit::ControlDef{
        .name = std::move(name), .id = id, .parent = std::move(parent),
        .left = geometry.x(), .top = geometry.y(), .width = geometry.width(), .height = geometry.height(),
        .settings = std::move(settings),
    };
}

// A window named "w" of the given size, with its controls in creation order.
inline kit::WindowDef window(std::uint32_t id, QSize size, std::vector<kit::ControlDef> controls)
{
    return kit::WindowDef{
        .name = "w", .id = id, .controlId = id + 1,
        .left = 0, .top = 0, .width = size.width(), .height = size.height(),
        .controls = std::move(controls),
    };
}

} // namespace testsupport
