// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drag.h"

#include "program.h"

#include <QTest>

namespace e2e {

void drag(Program &program, XInput &input, QPoint from, QPoint delta, const DragSteps &steps,
          const std::function<bool()> &followed)
{
    // A press within the double-click interval of the one before would be a double-click's.
    input.waitUntilPressIsSingle();
    input.movePointer(from);
    input.holdModifiers(steps.modifiers);
    input.pressButton(steps.button);
    QVERIFY2(program.settle(), "the press was not handled");
    // Wine answers the barrier's ping from its own handling of X events, which may come before
    // the program has handled the press and handed the drag to the window manager. The manager
    // grabs the keyboard while its drag runs: until then the pointer stays where it is.
    if (program.process().isWindowsProgram() && steps.button == 1)
        waitUntil([&] { return input.keyboardGrabbedElsewhere(); }, 2000);
    for (int i = 1; i <= steps.count; ++i) {
        const QPoint offset(delta.x() * i / steps.count, delta.y() * i / steps.count);
        input.movePointer(from + offset);
        QVERIFY2(program.settle(), "a step of the drag was not handled");
        if (steps.afterStep)
            steps.afterStep(offset);
    }
    if (followed)
        waitUntil(followed, 3000);
    input.releaseButton(steps.button);
    input.releaseModifiers(steps.modifiers);
    QVERIFY2(input.waitUntilPointerFree(), "the pointer stayed grabbed after the release");
}

void releaseEverything(XInput &input)
{
    for (int button = 1; button <= 3; ++button)
        input.releaseButton(button);
    input.releaseModifiers(Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    input.waitUntilPointerFree();
}

} // namespace e2e
