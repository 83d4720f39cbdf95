// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Moving and resizing the frameless window with the mouse on a real X server, through the window
// manager's own move and resize (openbox, started by scripts/test). The input is real pointer
// input through XTest; sizes, places and pixels are read back from the server.

#include "clientwindow.h"
#include "mainwindowplaces.h"
#include "moveresize.h"
#include "toplevel.h"
#include "xconnection.h"

#include <QTest>

#include <memory>

using namespace e2e;

// With the window manager: the program hands each drag to it.
class MoveResizeE2E : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void surfaceDragMovesByTheVector_data();
    void surfaceDragMovesByTheVector();
    void gripDragGrowsByTheVector_data();
    void gripDragGrowsByTheVector();
    void layoutFollowsEverySizeStep();
    void gripBeneathThePanelResizes();
    void pressAreas_data();
    void pressAreas();
    void modifiersAndButtons_data();
    void modifiersAndButtons();
    void pressWithoutMovementChangesNothing_data();
    void pressWithoutMovementChangesNothing();
    void doubleClickDoesNotDrag_data();
    void doubleClickDoesNotDrag();
    void pressOnInactiveWindowActivatesAndMoves();

private:
    std::unique_ptr<XConnection> m_x;
    std::unique_ptr<XInput> m_input;
    std::unique_ptr<Program> m_program;
};

void MoveResizeE2E::initTestCase()
{
    m_x = std::make_unique<XConnection>();
    m_input = std::make_unique<XInput>(*m_x);
    const QString problem = endToEndProblem(*m_x, m_input.get());
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void MoveResizeE2E::init()
{
    m_program = std::make_unique<Program>(*m_x);
    const QString fault = m_program->start();
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void MoveResizeE2E::cleanup()
{
    // A test that failed in the middle of a drag leaves nothing held for the next one.
    if (QTest::currentTestFailed())
        releaseEverything(*m_input);
    m_program.reset(); // kills the program if a test left it running
}

void MoveResizeE2E::surfaceDragMovesByTheVector_data()
{
    QTest::addColumn<QPoint>("delta");
    QTest::newRow("right and down") << QPoint(120, 75);
    QTest::newRow("left and up") << QPoint(-230, -140);
    QTest::newRow("one pixel") << QPoint(1, 1);
    QTest::newRow("straight down") << QPoint(0, 210);
    QTest::newRow("left, a little up") << QPoint(-333, -7);
}

void MoveResizeE2E::surfaceDragMovesByTheVector()
{
    QFETCH(QPoint, delta);
    const QRect start = m_program->geometry();
    QCOMPARE(start.size(), mainWindow().size);
    checkDrag(*m_program, *m_input, mainWindow().bareSurface, delta, Outcome::Moves);
    // Moving leaves the layout as it was.
    const QString faults = layoutFaults(*m_program, mainWindow().size);
    QVERIFY2(faults.isEmpty(), qPrintable(faults));
}

void MoveResizeE2E::gripDragGrowsByTheVector_data()
{
    QTest::addColumn<QPoint>("pressAt");
    QTest::addColumn<QPoint>("delta");
    QTest::newRow("larger") << QPoint(-8, -8) << QPoint(250, 120);
    QTest::newRow("smaller") << QPoint(-8, -8) << QPoint(-200, -60);
    QTest::newRow("one pixel, from the grip's top-left") << QPoint(-16, -16) << QPoint(1, 1);
    QTest::newRow("wider, lower, from the last pixel") << QPoint(-1, -1) << QPoint(310, -25);
    QTest::newRow("narrower, taller") << QPoint(-12, -3) << QPoint(-140, 230);
}

void MoveResizeE2E::gripDragGrowsByTheVector()
{
    QFETCH(QPoint, pressAt);
    QFETCH(QPoint, delta);
    checkDrag(*m_program, *m_input, resolve(pressAt, mainWindow().size), delta, Outcome::Resizes);
    const QSize size = mainWindow().size + QSize(delta.x(), delta.y());
    QString faults;
    QTRY_VERIFY2_WITH_TIMEOUT((faults = layoutFaults(*m_program, size)).isEmpty(), qPrintable(faults), 3000);
}

void MoveResizeE2E::layoutFollowsEverySizeStep()
{
    // Out and back in within one drag: the size, the grip and the surfaces after every step.
    const QRect start = m_program->geometry();
    const QPoint from = m_program->toRoot(resolve(QPoint(-8, -8), mainWindow().size));
    const QList<QPoint> path{{40, 20}, {90, 45}, {170, 80}, {260, 130}, {200, 60}, {60, 10}, {-80, -30}, {-150, -50}};

    // Under Wine the frameless window's corner resize is Windows' own size loop, which starts from
    // the place of the last message the program took off its queue. Qt takes the messages that
    // follow the press off the queue before it delivers the press, so a motion that comes before
    // the program has handled the press moves the loop's start point there, and the loop never
    // sees that motion: the window does not follow this drag's first step, and lags behind the
    // pointer by it afterwards. Nothing outside the program shows when the loop has started, so
    // this step-by-step drag cannot wait for it; the other grip drags give the program the time.
    if (m_program->process().isWindowsProgram())
        QSKIP("under Wine a motion right after the press can move the size loop's start point: see the README");
    m_input->waitUntilPressIsSingle();
    m_input->movePointer(from);
    m_input->pressButton();
    QVERIFY2(m_program->settle(), "the press was not handled");
    for (const QPoint offset : path) {
        m_input->movePointer(from + offset);
        const QSize size = mainWindow().size + QSize(offset.x(), offset.y());
        QTRY_COMPARE_WITH_TIMEOUT(m_program->geometry(), QRect(start.topLeft(), size), 3000);
        QString faults;
        QTRY_VERIFY2_WITH_TIMEOUT((faults = layoutFaults(*m_program, size)).isEmpty(),
                                  qPrintable(QStringLiteral("at %1x%2: %3").arg(size.width()).arg(size.height()).arg(faults)),
                                  3000);
    }
    m_input->releaseButton();
    QVERIFY2(m_input->waitUntilPointerFree(), "the pointer stayed grabbed after the release");

    // The drag is over: moving the pointer changes nothing more.
    const QRect end = m_program->geometry();
    m_input->movePointer(from + QPoint(30, 30));
    QVERIFY2(m_program->settle(), "the motion was not handled");
    QCOMPARE(m_program->geometry(), end);
}

void MoveResizeE2E::gripBeneathThePanelResizes()
{
    // At 300 x 140 the grip, at (284, 124), lies inside the panel, which reaches to (520, 144):
    // a press on it goes through the panel to the grip.
    const QSize start = mainWindow().size;
    const QSize small(300, 140);
    checkDrag(*m_program, *m_input, resolve(QPoint(-8, -8), start),
              QPoint(small.width() - start.width(), small.height() - start.height()), Outcome::Resizes);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(mainWindow().panel.contains(mainWindow().gripAt(small)));
    QString faults;
    QTRY_VERIFY2_WITH_TIMEOUT((faults = layoutFaults(*m_program, small)).isEmpty(), qPrintable(faults), 3000);

    checkDrag(*m_program, *m_input, resolve(QPoint(-8, -8), small), QPoint(60, 45), Outcome::Resizes);
    if (QTest::currentTestFailed())
        return;
    // And the panel's blank inside beside it still moves the window.
    checkDrag(*m_program, *m_input, QPoint(100, 130), QPoint(-50, 35), Outcome::Moves);
}

void MoveResizeE2E::pressAreas_data()
{
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<Outcome>("outcome");

    // The input panel shown, the label hidden.
    QTest::newRow("panel: bare surface, top-left") << false << QPoint(4, 4) << Outcome::Moves;
    QTest::newRow("panel: bare surface, right of the panel") << false << QPoint(524, 80) << Outcome::Moves;
    QTest::newRow("panel: bare surface, below the panel") << false << QPoint(300, 155) << Outcome::Moves;
    QTest::newRow("panel: frame, left edge") << false << QPoint(mainWindow().panel.left() + 1, 100) << Outcome::Moves;
    QTest::newRow("panel: caption") << false << QPoint(60, 30) << Outcome::Moves;
    QTest::newRow("panel: blank inside, left") << false << QPoint(100, 130) << Outcome::Moves;
    QTest::newRow("panel: blank inside, right of the button") << false << QPoint(500, 110) << Outcome::Moves;
    QTest::newRow("panel: 标签1") << false << mainWindow().caption.center() << Outcome::Nothing;
    QTest::newRow("panel: 编辑框1") << false << mainWindow().editBox.center() << Outcome::Nothing;
    QTest::newRow("panel: 按钮1") << false << mainWindow().button.center() << Outcome::Nothing;
    QTest::newRow("panel: 颜色选择器1") << false << mainWindow().picker.center() << Outcome::Nothing;
    QTest::newRow("panel: grip, middle") << false << QPoint(-8, -8) << Outcome::Resizes;
    QTest::newRow("panel: grip, top-left pixel") << false << QPoint(-16, -16) << Outcome::Resizes;
    QTest::newRow("panel: left of the grip") << false << QPoint(-17, -8) << Outcome::Moves;
    QTest::newRow("panel: above the grip") << false << QPoint(-8, -17) << Outcome::Moves;

    // The label shown across rows 40 to H - 11.
    QTest::newRow("label: top band, row 0") << true << QPoint(264, 0) << Outcome::Moves;
    QTest::newRow("label: top band, row 39") << true << QPoint(4, 39) << Outcome::Moves;
    QTest::newRow("label: row 40") << true << QPoint(4, 40) << Outcome::Nothing;
    QTest::newRow("label: middle") << true << QPoint(264, 100) << Outcome::Nothing;
    QTest::newRow("label: where the button was") << true << mainWindow().button.center() << Outcome::Nothing;
    QTest::newRow("label: row H - 11") << true << QPoint(4, -11) << Outcome::Nothing;
    QTest::newRow("label: bottom band, row H - 10") << true << QPoint(4, -10) << Outcome::Moves;
    QTest::newRow("label: bottom band, row H - 1") << true << QPoint(264, -1) << Outcome::Moves;
    QTest::newRow("label: grip's upper rows, H - 16") << true << QPoint(-8, -16) << Outcome::Nothing;
    QTest::newRow("label: grip's upper rows, H - 11") << true << QPoint(-1, -11) << Outcome::Nothing;
    QTest::newRow("label: grip's lower rows, H - 10") << true << QPoint(-16, -10) << Outcome::Resizes;
    QTest::newRow("label: grip's lower rows, H - 1") << true << QPoint(-1, -1) << Outcome::Resizes;
}

void MoveResizeE2E::pressAreas()
{
    QFETCH(bool, confirmed);
    QFETCH(QPoint, at);
    QFETCH(Outcome, outcome);

    if (confirmed) {
        confirmText(*m_program, *m_input);
        if (QTest::currentTestFailed())
            return;
    }
    // Far enough that a drag started on a control ends outside it: no click, no palette.
    checkDrag(*m_program, *m_input, resolve(at, mainWindow().size), QPoint(45, 37), outcome);
}

void MoveResizeE2E::modifiersAndButtons_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("button");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<Outcome>("outcome");

    // Alt is left out here: Alt with the left button is the window manager's own move, which
    // the program never sees. The run without a window manager covers it.
    const QPoint grip(-8, -8);
    QTest::newRow("surface, Ctrl") << mainWindow().bareSurface << 1 << Qt::KeyboardModifiers(Qt::ControlModifier) << Outcome::Moves;
    QTest::newRow("surface, Shift") << mainWindow().bareSurface << 1 << Qt::KeyboardModifiers(Qt::ShiftModifier) << Outcome::Moves;
    QTest::newRow("panel's blank inside, Ctrl+Shift") << QPoint(100, 130) << 1
                                                     << (Qt::ControlModifier | Qt::ShiftModifier) << Outcome::Moves;
    QTest::newRow("grip, Ctrl") << grip << 1 << Qt::KeyboardModifiers(Qt::ControlModifier) << Outcome::Resizes;
    QTest::newRow("grip, Ctrl+Shift") << grip << 1 << (Qt::ControlModifier | Qt::ShiftModifier) << Outcome::Resizes;
    QTest::newRow("surface, right button") << mainWindow().bareSurface << 3 << Qt::KeyboardModifiers() << Outcome::Nothing;
    QTest::newRow("surface, middle button") << mainWindow().bareSurface << 2 << Qt::KeyboardModifiers() << Outcome::Nothing;
    QTest::newRow("grip, right button") << grip << 3 << Qt::KeyboardModifiers() << Outcome::Nothing;
    QTest::newRow("grip, middle button") << grip << 2 << Qt::KeyboardModifiers() << Outcome::Nothing;
}

void MoveResizeE2E::modifiersAndButtons()
{
    QFETCH(QPoint, at);
    QFETCH(int, button);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(Outcome, outcome);

    DragSteps steps;
    steps.button = button;
    steps.modifiers = modifiers;
    checkDrag(*m_program, *m_input, resolve(at, mainWindow().size), QPoint(70, 40), outcome, steps);
    if (QTest::currentTestFailed())
        return;
    // Nothing of the press is left over: a plain drag afterwards does just what it should.
    checkDrag(*m_program, *m_input, mainWindow().bareSurface, QPoint(-30, -20), Outcome::Moves);
}

void MoveResizeE2E::pressWithoutMovementChangesNothing_data()
{
    stillPressData();
}

void MoveResizeE2E::pressWithoutMovementChangesNothing()
{
    QFETCH(QPoint, at);
    QFETCH(Outcome, outcome);
    checkStillPress(*m_program, *m_input, resolve(at, mainWindow().size), outcome);
}

void MoveResizeE2E::doubleClickDoesNotDrag_data()
{
    stillPressData();
}

void MoveResizeE2E::doubleClickDoesNotDrag()
{
    QFETCH(QPoint, at);
    QFETCH(Outcome, outcome);
    checkDoubleClick(*m_program, *m_input, resolve(at, mainWindow().size), outcome);
}

void MoveResizeE2E::pressOnInactiveWindowActivatesAndMoves()
{
    // Another client's window, away from bigtext's, takes the activation.
    XConnection other;
    QVERIFY(other.isOpen());
    const ClientWindow w(other, QRect(80, 80, 240, 120), "another client");

    const TopLevel otherWindow(*m_x, w.id());
    QTRY_VERIFY_WITH_TIMEOUT(otherWindow.isViewable(), 5000);
    otherWindow.requestActivate();
    QTRY_VERIFY_WITH_TIMEOUT(m_x->inputFocus() == w.id(), 5000);
    QVERIFY(!m_program->window().hasInputFocus());

    checkDrag(*m_program, *m_input, mainWindow().bareSurface, QPoint(90, -60), Outcome::Moves);
    QTRY_VERIFY_WITH_TIMEOUT(m_program->window().hasInputFocus(), 3000);
}

QTEST_GUILESS_MAIN(MoveResizeE2E)
#include "tst_moveresize_wm_e2e.moc"
