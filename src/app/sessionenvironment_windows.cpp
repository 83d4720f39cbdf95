// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A Windows session has neither a runtime directory nor a session bus for the toolkit to look
// for, and the toolkit asks the system for fonts as it goes: there is nothing to prepare, to read
// ahead or to remove.

#include "sessionenvironment.h"

namespace app {

SessionEnvironment::SessionEnvironment() = default;

void SessionEnvironment::toolkitStarted() {}

void discardStartupRuntimeDir() {}

} // namespace app
