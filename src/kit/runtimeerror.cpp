// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "runtimeerror.h"

#include <cstdlib>

namespace kit {

namespace {
RuntimeErrorReporter reporter;
} // namespace

void setRuntimeErrorReporter(RuntimeErrorReporter r) { reporter = std::move(r); }

void runtimeError(std::int32_t code, const std::string &message)
{
    if (reporter)
        reporter(code, message);
    // A reporter must not return; without one there is nobody to tell.
    std::abort();
}

} // namespace kit
