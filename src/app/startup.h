// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "kit/builder.h"

namespace app {

struct Program {
    const kit::Definition &definition;
    kit::ControlFactories factories;
    std::uint32_t startWindowId;
    // Resolves what the handlers work on once the window is built (see kit::BuiltHook).
    kit::BuiltHook onBuilt = {};
};

// The whole life of the process: initialises the toolkit, loads the start-up window, runs the
// event loop until the window is gone, and returns the exit status (0). A fatal fault goes
// through the runtime error report and never returns.
int run(int argc, char **argv, const Program &program);

} // namespace app
