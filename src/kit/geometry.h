// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Every width, height, left and top written through the kit passes these limits.

#include <algorithm>

namespace kit {

inline constexpr int MaxExtent = 32627;

constexpr int limitExtent(int v) { return std::clamp(v, 0, MaxExtent); }
constexpr int limitPosition(int v) { return std::clamp(v, -MaxExtent, MaxExtent); }

// Sizes are computed in double precision and truncated toward zero before they are written.
constexpr int truncate(double v) { return static_cast<int>(std::clamp(v, -2147483648.0, 2147483647.0)); }

} // namespace kit
