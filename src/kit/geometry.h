// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Every width, height, left and top written through the kit passes these limits.

#include <algorithm>

namespace kit {

inline constexpr int MaxExtent = 32627;

constexpr int limitExtent(int v) { return std::clamp(v, 0, MaxExtent); }
constexpr int limitPosition(int v) { return std::clamp(v, -MaxExtent, MaxExtent); }

} // namespace kit
