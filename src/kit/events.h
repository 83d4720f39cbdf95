// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

namespace kit {

class Control;

// What a press event tells its handler: where the left press went down, in screen coordinates.
// A window drag follows the pointer's moves from there. Other events carry nothing.
struct Press {
    int x = 0;
    int y = 0;
};

// A handler gets the control that raised the event (from which it reaches the window).
using Handler = std::function<void(Control &sender, Press press)>;

// While the count is above zero no bound handler runs: during creation of a window, and for
// good once a fatal error report has begun.
class EventGate {
public:
    static void raise() { ++s_count; }
    static void lower()
    {
        if (s_count > 0)
            --s_count;
    }
    static bool open() { return s_count == 0; }

private:
    static inline int s_count = 0;
};

} // namespace kit
