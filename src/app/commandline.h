// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdio>
#include <optional>

namespace app {

// The two options a terminal user expects of any program, answered before anything of the
// toolkit exists, so they need no display. Every other argument is ignored.
//
// Returns the exit status when an argument asked for the help text or the version (the first
// of --help and --version before a "--" decides), after printing the answer on `out`;
// std::nullopt when the program is to run. A failed write gives status 1 and a line on `err`.
std::optional<int> answerCommandLine(int argc, const char *const *argv, std::FILE *out = stdout,
                                     std::FILE *err = stderr);

} // namespace app
