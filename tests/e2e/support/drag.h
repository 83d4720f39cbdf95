// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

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
// the release. The pauses give the window manager the time to take over the drag and to see
// every motion; before the release the window is given the time to follow (until followed
// holds, when given). Fails the test when the pointer stays grabbed after the release.
void drag(XInput &input, QPoint from, QPoint delta, const DragSteps &steps = {},
          const std::function<bool()> &followed = {});

// Lets go of every button and modifier, so that a test that failed in the middle of a drag
// leaves nothing held for the next one.
void releaseEverything(XInput &input);

} // namespace e2e
