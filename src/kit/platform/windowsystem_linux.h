// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The window systems a Linux desktop may have; windowsystem_linux.cpp picks one.

#include "windowsystem.h"

#include <memory>

namespace kit {

std::unique_ptr<WindowSystem> makeX11WindowSystem();
std::unique_ptr<WindowSystem> makeWaylandWindowSystem();

} // namespace kit
