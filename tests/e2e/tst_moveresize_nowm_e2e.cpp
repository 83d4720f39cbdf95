// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Moving and resizing the frameless window with the mouse on a private X server without any
// window manager, where the program follows the pointer itself. The input is real pointer input
// through XTest; sizes, places and pixels are read back from the server.

#include "mainwindowplaces.h"
#include "moveresize.h"
#include "xconnection.h"
#include "xserver.h"

#include <QTest>

#include <memory>

using namespace e2e;

// Without a window manager: the program follows the pointer itself, with the same results.
class MoveResizeWithoutWindowManagerE2E : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Starts a private Xvfb, then opens a connection and XTest input on it. It fails early when
    // there is no XTest or when a window manager is present, because every test here relies on the
    // program following the pointer itself.
    void initTestCase();
    void init();
    void cleanup();

    void surfaceAndGripDrags_data();
    void surfaceAndGripDrags();
    void layoutFollowsEverySizeStep();
    void pressWithoutMovementChangesNothing_data();
    void pressWithoutMovementChangesNothing();
    void doubleClickDoesNotDrag_data();
    void doubleClickDoesNotDrag();

private:
    // The server, the connection and the input live for the whole test case, while init and
    // cleanup give each test its own program.
    std::unique_ptr<XServer> m_server;
    std::unique_ptr<XConnection> m_x;
    std::unique_ptr<XInput> m_input;
    std::unique_ptr<Program> m_program;
};

void MoveResizeWithoutWindowManagerE2E::initTestCase()
{
    m_server = std::make_unique<XServer>();
    // The server's own log goes into the failure message, so a failed start shows Xvfb's reason.
    QVERIFY2(m_server->start(), qPrintable("Xvfb did not start: " + QString::fromLocal8Bit(m_server->log())));
    m_x = std::make_unique<XConnection>(m_server->display().toLatin1());
    QVERIFY2(m_x->isOpen(), "cannot connect to the X server");
    m_input = std::make_unique<XInput>(*m_x);
    QVERIFY2(m_input->isAvailable(), "the X server has no XTest extension");
    QVERIFY(!m_x->hasWindowManager());
}

void MoveResizeWithoutWindowManagerE2E::init()
{
    // Each test gets a fresh program on this server's display, so no earlier drag's geometry
    // carries over. Start reports a problem as text, and an empty text means it started.
    m_program = std::make_unique<Program>(*m_x, m_server->display());
    const QString fault = m_program->start();
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void MoveResizeWithoutWindowManagerE2E::cleanup()
{
    // Only after a failure can a button or key still be held from a drag that stopped halfway, and
    // releasing it keeps the next test's press clean.
    if (QTest::currentTestFailed())
        releaseEverything(*m_input);
    // Ending the program here lets the next init start one with the window at its initial size.
    m_program.reset();
}

void MoveResizeWithoutWindowManagerE2E::surfaceAndGripDrags_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("button");
    QTest::addColumn<Outcome>("outcome");

    // Negative coordinates count back from the window's bottom-right, so (-8, -8) lands inside the
    // grip at any window size.
    const QPoint grip(-8, -8);
    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers alt(Qt::AltModifier);
    QTest::newRow("surface, right and down") << mainWindow().bareSurface << QPoint(120, 75) << none << 1 << Outcome::Moves;
    QTest::newRow("surface, left and up") << mainWindow().bareSurface << QPoint(-230, -140) << none << 1 << Outcome::Moves;
    // Alt with the left button reaches the program only because no window manager claims it.
    QTest::newRow("panel's caption, Alt") << QPoint(60, 30) << QPoint(33, -44) << alt << 1 << Outcome::Moves;
    QTest::newRow("grip, larger") << grip << QPoint(250, 120) << none << 1 << Outcome::Resizes;
    QTest::newRow("grip, smaller") << grip << QPoint(-200, -60) << none << 1 << Outcome::Resizes;
    QTest::newRow("grip, Alt") << grip << QPoint(41, 29) << alt << 1 << Outcome::Resizes;
    // Rows expecting Outcome::Nothing cover a press on a control and presses with the right button
    // (3) or the middle button (2).
    QTest::newRow("edit box") << mainWindow().editBox.center() << QPoint(45, 37) << none << 1 << Outcome::Nothing;
    QTest::newRow("surface, right button") << mainWindow().bareSurface << QPoint(45, 37) << none << 3 << Outcome::Nothing;
    QTest::newRow("grip, middle button") << grip << QPoint(45, 37) << none << 2 << Outcome::Nothing;
}

void MoveResizeWithoutWindowManagerE2E::surfaceAndGripDrags()
{
    QFETCH(QPoint, at);
    QFETCH(QPoint, delta);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, button);
    QFETCH(Outcome, outcome);

    DragSteps steps;
    steps.modifiers = modifiers;
    steps.button = button;
    checkDrag(*m_program, *m_input, resolve(at, mainWindow().size), delta, outcome, steps);
    // A resize adds the drag vector to the initial size. For example, "grip, larger" expects
    // mainWindow().size plus 250 x 120, while a move or nothing keeps the size.
    const QSize size = outcome == Outcome::Resizes ? mainWindow().size + QSize(delta.x(), delta.y()) : mainWindow().size;
    QString faults;
    // The layout is polled for up to 3000 ms because the repaint can trail the final size. faults
    // keeps the last report for the message.
    QTRY_VERIFY2_WITH_TIMEOUT((faults = layoutFaults(*m_program, size)).isEmpty(), qPrintable(faults), 3000);
}

void MoveResizeWithoutWindowManagerE2E::layoutFollowsEverySizeStep()
{
    const QRect start = m_program->geometry();
    DragSteps steps;
    // Six intermediate pointer positions, and afterStep runs after each one with the offset
    // reached so far.
    steps.count = 6;
    steps.afterStep = [&](QPoint offset) {
        // Once a check has failed, the QTRY macros return from this lambda, and later steps skip
        // their checks instead of adding more failures.
        if (QTest::currentTestFailed())
            return;
        const QSize size = mainWindow().size + QSize(offset.x(), offset.y());
        // A grip resize keeps the top-left corner where it started, and only the size follows the
        // offset.
        QTRY_COMPARE_WITH_TIMEOUT(m_program->geometry(), QRect(start.topLeft(), size), 3000);
        QString faults;
        QTRY_VERIFY2_WITH_TIMEOUT((faults = layoutFaults(*m_program, size)).isEmpty(), qPrintable(faults), 3000);
    };
    // The grip point is turned into root coordinates because the drag moves the real pointer
    // across the screen.
    drag(*m_program, *m_input, m_program->toRoot(resolve(QPoint(-8, -8), mainWindow().size)), QPoint(300, 150), steps);
    if (QTest::currentTestFailed())
        return;

    // The release ended the drag: the pointer moves on its own.
    const QRect end = m_program->geometry();
    // With the full vector, the final size is the initial size plus 300 x 150.
    QCOMPARE(end, QRect(start.topLeft(), mainWindow().size + QSize(300, 150)));
    // Moving the pointer 40 pixels past the corner and waiting for the program to handle it shows
    // that no drag is still following the pointer.
    m_input->movePointer(end.bottomRight() + QPoint(40, 40));
    QVERIFY2(m_program->settle(), "the motion was not handled");
    QCOMPARE(m_program->geometry(), end);
}

void MoveResizeWithoutWindowManagerE2E::pressWithoutMovementChangesNothing_data()
{
    // The same rows as the run with the window manager, so both setups must give the same
    // outcomes.
    stillPressData();
}

void MoveResizeWithoutWindowManagerE2E::pressWithoutMovementChangesNothing()
{
    QFETCH(QPoint, at);
    QFETCH(Outcome, outcome);
    checkStillPress(*m_program, *m_input, resolve(at, mainWindow().size), outcome);
}

void MoveResizeWithoutWindowManagerE2E::doubleClickDoesNotDrag_data()
{
    stillPressData();
}

void MoveResizeWithoutWindowManagerE2E::doubleClickDoesNotDrag()
{
    QFETCH(QPoint, at);
    QFETCH(Outcome, outcome);
    checkDoubleClick(*m_program, *m_input, resolve(at, mainWindow().size), outcome);
}

// The program under test is a separate process that the test reaches through X, so the test itself
// needs no GUI application.
QTEST_GUILESS_MAIN(MoveResizeWithoutWindowManagerE2E)
#include "tst_moveresize_nowm_e2e.moc"
