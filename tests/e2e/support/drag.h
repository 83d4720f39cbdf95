// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "program.h"
#include "xinput.h"

#include <QPoint>

#include <functional>

namespace e2e {

// How a drag goes between its press and its release.
struct DragSteps {
    int count = 4;
    Qt::KeyboardModifiers modifiers = {};
    int button = 1;
    // Runs after each step with the pointer's offset from the press so far.
    std::function<void(QPoint)> afterStep;
};

// A press at a root point, the pointer moved by delta in even steps with the button held, and
// the release. The press comes once the double-click interval of the last press is over. The program and the window manager handle the press before the first step (the
// manager has taken the drag over where the program handed it on) and each step before the
// next; before the release the window is given the time to follow (until followed holds, when
// given). Fails the test when they stop answering or the pointer stays grabbed after the release.
void drag(Program &program, XInput &input, QPoint from, QPoint delta, const DragSteps &steps = {},
          const std::function<bool()> &followed = {});

// Lets go of every button and modifier and waits until the drag they held is over, so that a
// test that failed in the middle of a drag leaves nothing held for the next one.
void releaseEverything(XInput &input);

} // namespace e2e
