// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The kit's X11 calls on a platform that has no X server (Windows): the answers of a program
// that does not run on one.

#include "x11.h"

namespace kit::x11 {

bool active() { return false; }

bool leftButtonDown() { return false; }

bool windowManagerRunning() { return false; }

void cancelMoveResize(const QWindow &) {}

void watchDestroyed(QWidget *, std::function<void()>) {}

} // namespace kit::x11
