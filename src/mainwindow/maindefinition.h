// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "kit/definition.h"

namespace mainwindow {

inline constexpr std::uint32_t WindowId = 0x52010001;
inline constexpr std::uint32_t WindowControlId = 0x06010000;

// The four handlers the definition binds (mainwindow.cpp). Each works on the controls of the
// window of the control that fired the event, which resolveControls looked up and kept with the
// window when it was built.
void onWindowSizeChanged(kit::Control &sender, kit::Press);
void onConfirmClicked(kit::Control &sender, kit::Press);
// The press handlers of the surface and the grip: the window system's move of the window, and
// its resize from the bottom-right corner, following the press.
void startWindowMove(kit::Control &sender, kit::Press press);
void startWindowResize(kit::Control &sender, kit::Press press);

// The program's one window, 窗口, with its nine controls.
const kit::Definition &definition();

} // namespace mainwindow
