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

// A handler gets the control that fired the event (from which it reaches the window).
using Handler = std::function<void(Control &sender, Press press)>;

// Whether the program's handlers run when their events fire. The gate is closed while a window is
// being built, and for good once a fatal error report has begun.
class EventGate {
public:
    // Keeps the gate closed for as long as it lives.
    class Closed {
    public:
        Closed() { ++s_closings; }
        ~Closed() { --s_closings; }
        Closed(const Closed &) = delete;
        Closed &operator=(const Closed &) = delete;
    };

    // Closes the gate for the rest of the process.
    static void closeForGood() { s_closedForGood = true; }

    static bool open() { return s_closings == 0 && !s_closedForGood; }

private:
    static inline int s_closings = 0;
    static inline bool s_closedForGood = false;
};

} // namespace kit
