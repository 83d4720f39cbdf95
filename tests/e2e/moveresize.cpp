// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "moveresize.h"

#include "mainwindowplaces.h"
#include "pixels.h"

#include <QElapsedTimer>
#include <QTest>

namespace e2e {

QPoint resolve(QPoint p, QSize size)
{
    return {p.x() < 0 ? size.width() + p.x() : p.x(), p.y() < 0 ? size.height() + p.y() : p.y()};
}

QRect expectedGeometry(const QRect &start, QPoint delta, Outcome outcome)
{
    switch (outcome) {
    case Outcome::Moves:
        return start.translated(delta);
    case Outcome::Resizes:
        return QRect(start.topLeft(), start.size() + QSize(delta.x(), delta.y()));
    case Outcome::Nothing:
        break;
    }
    return start;
}

QString layoutFaults(const Program &program, QSize size)
{
    const QImage shown = program.screen();
    if (shown.size() != size)
        return QStringLiteral("the window shows %1x%2").arg(shown.width()).arg(shown.height());
    const QRgb face = program.face();
    const QRect panel = mainWindow().panel;
    const QRect grip = mainWindow().gripAt(size);
    const QImage gripPicture = expectedGripPicture(face);
    if (gripPicture.isNull())
        return QStringLiteral("cannot read the grip picture");
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const QPoint p(x, y);
            if (panel.contains(p))
                continue;
            const bool inGrip = grip.contains(p);
            const QRgb expected = inGrip ? gripPicture.pixel(p - grip.topLeft()) : face;
            if (channelDistance(shown.pixel(p), expected) > (inGrip ? 8 : 0))
                return QStringLiteral("(%1, %2)%3 is #%4, expected #%5")
                    .arg(x).arg(y)
                    .arg(inGrip ? QStringLiteral(" in the grip at (%1, %2)").arg(grip.x()).arg(grip.y()) : QString())
                    .arg(shown.pixel(p) & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                    .arg(expected & 0xFFFFFF, 6, 16, QLatin1Char('0'));
        }
    return {};
}

void checkDrag(Program &program, XInput &input, QPoint local, QPoint delta, Outcome outcome, DragSteps steps)
{
    const QRect start = program.geometry();
    const QRect expected = expectedGeometry(start, delta, outcome);
    drag(program, input, start.topLeft() + local, delta, steps, [&] { return program.geometry() == expected; });
    // A wrong move or resize shows once the release and all before it are handled.
    QVERIFY2(program.settle(), "the release was not handled");
    QTRY_COMPARE_WITH_TIMEOUT(program.geometry(), expected, 3000);
}

void confirmText(Program &program, XInput &input)
{
    const MainWindowPlaces &places = mainWindow();
    input.click(program.toRoot(places.editBox.center()));
    // The keys must not overtake the click, which the window manager holds until it has seen it.
    QVERIFY2(program.settle(), "the click was not handled");
    QVERIFY(input.type(QStringLiteral("Text")));
    input.click(program.toRoot(places.button.center()));
    QTRY_VERIFY_WITH_TIMEOUT(countPixels(program.screen(), places.editBox, [](QRgb c) { return c == qRgb(255, 255, 255); }) < 10, 3000);
}

void stillPressData()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<Outcome>("outcome");
    QTest::newRow("surface") << mainWindow().bareSurface << Outcome::Moves;
    QTest::newRow("grip") << QPoint(-8, -8) << Outcome::Resizes;
}

void checkStillPress(Program &program, XInput &input, QPoint local, Outcome dragOutcome)
{
    const QRect start = program.geometry();
    const QPoint pressAt = program.toRoot(local);
    input.movePointer(pressAt);
    input.pressButton();
    // Held until the program has handed the press on and the window manager has taken it over.
    QVERIFY2(program.settle(), "the press was not handled");
    input.releaseButton();
    QVERIFY2(input.waitUntilPointerFree(), "the pointer stayed grabbed after the release");
    QVERIFY2(program.settle(), "the release was not handled");
    input.movePointer(pressAt + QPoint(60, 40));
    QVERIFY2(program.settle(), "the motion was not handled");
    QCOMPARE(program.geometry(), start);

    checkDrag(program, input, local, QPoint(25, 15), dragOutcome);
}

void checkDoubleClick(Program &program, XInput &input, QPoint local, Outcome dragOutcome)
{
    const QRect start = program.geometry();
    const QPoint pressAt = program.toRoot(local);
    input.movePointer(pressAt);
    // The second press is a double-click only within the double-click interval of the first. A
    // press's time is the server's when it handled it: after the first press was sent, before
    // the second one's XSync returned. A pair that a busy machine spread too far apart is let go
    // and made again, once the interval since its second press is over.
    QElapsedTimer sinceFirstPress;
    for (int attempt = 1;; ++attempt) {
        input.waitUntilPressIsSingle();
        sinceFirstPress.start();
        input.pressButton();
        // The first press hands the window to the window manager, whose operation its release ends.
        QVERIFY2(program.settle(), "the first press was not handled");
        input.releaseButton();
        QVERIFY2(program.settle(), "the first release was not handled");
        input.pressButton();
        if (sinceFirstPress.elapsed() + 10 < XInput::doubleClickInterval())
            break;
        input.releaseButton();
        QVERIFY2(input.waitUntilPointerFree(), "the pointer stayed grabbed after the release");
        QVERIFY2(program.settle(), "the release was not handled");
        QVERIFY2(attempt < 5, "the machine was too busy to make a double-click");
    }
    QVERIFY2(program.settle(), "the second press was not handled");
    for (int i = 1; i <= 4; ++i) {
        input.movePointer(pressAt + QPoint(15 * i, 10 * i));
        QVERIFY2(program.settle(), "a motion was not handled");
    }
    input.releaseButton();
    QVERIFY2(input.waitUntilPointerFree(), "the pointer stayed grabbed after the release");
    QVERIFY2(program.settle(), "the release was not handled");
    QCOMPARE(program.geometry(), start);

    // Past the double-click time (the drag waits for it) a press drags again.
    checkDrag(program, input, local, QPoint(-40, -25), dragOutcome);
}

} // namespace e2e
