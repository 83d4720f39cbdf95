// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drag.h"

#include "program.h"

#include <QTest>

namespace e2e {

void drag(XInput &input, QPoint from, QPoint delta, const DragSteps &steps, const std::function<bool()> &followed)
{
    input.movePointer(from);
    QTest::qWait(60);
    input.holdModifiers(steps.modifiers);
    input.pressButton(steps.button);
    QTest::qWait(120);
    for (int i = 1; i <= steps.count; ++i) {
        const QPoint offset(delta.x() * i / steps.count, delta.y() * i / steps.count);
        input.movePointer(from + offset);
        QTest::qWait(40);
        if (steps.afterStep)
            steps.afterStep(offset);
    }
    QTest::qWait(150);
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
    QTest::qWait(200);
}

} // namespace e2e
