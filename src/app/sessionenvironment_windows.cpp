// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A Windows session has neither a runtime directory nor a session bus for the toolkit to look
// for: there is nothing to prepare and nothing to remove.

#include "sessionenvironment.h"

namespace app {

void prepareSessionEnvironment() {}

void removeStartupRuntimeDir() {}

void discardStartupRuntimeDir() {}

} // namespace app
