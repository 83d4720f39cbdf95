// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "console.h"

namespace app {

// A POSIX process inherits its standard streams from whoever started it.
void connectStandardStreams() {}

} // namespace app
