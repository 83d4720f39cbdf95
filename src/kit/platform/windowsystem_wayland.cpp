// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A Wayland compositor: moves and resizes go to it through xdg_toplevel, as Qt asks for them.

#include "windowsystem_linux.h"

namespace kit {

namespace {

class WaylandWindowSystem : public WindowSystem {
public:
    // A Wayland client knows where the pointer is on its own surface only, and the compositor
    // may move that surface as the window changes size; it cannot place its window either.
    // Following the pointer would only shift the toolkit's idea of where the window is, and
    // every pointer position derived from it, and the platform grabs the mouse for pop-ups only
    // (with a warning at every other attempt). Where the compositor offers no move or resize,
    // the press does nothing more.
    bool canPlaceWindow() const override { return false; }
};

} // namespace

std::unique_ptr<WindowSystem> makeWaylandWindowSystem() { return std::make_unique<WaylandWindowSystem>(); }

} // namespace kit
