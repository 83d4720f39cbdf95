// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "kit/builder.h"
#include "testdefinitions.h"
#include "kit/controls.h"
#include "resources/resources.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace kit;
using testsupport::control;

namespace {

// Gives the short word each Event is logged under, as in "s:pressed". "?" is returned only for a
// value outside the listed enumerators.
const char *eventName(Event e)
{
    switch (e) {
    case Event::Created: return "created";
    case Event::Moved: return "moved";
    case Event::SizeChanged: return "size";
    case Event::Clicked: return "clicked";
    case Event::LeftButtonPressed: return "pressed";
    case Event::DoubleClicked: return "double";
    case Event::ColorChanged: return "colour";
    }
    return "?";
}

} // namespace

// init builds one window from the fixture definition before each test and cleanup destroys it
// after. Handlers made by recorded() append to three lists in step, so entry i of m_log, m_presses
// and m_shownAtEvent all describe the same event.
class TestKit : public QObject {
    Q_OBJECT

    Definition m_def;
    std::unique_ptr<Window> m_window;
    QStringList m_log; // "control:event"
    // The Press each recorded handler received, pushed in step with m_log. pressPosition reads its
    // screen coordinates.
    std::vector<Press> m_presses;
    // Whether the window was visible when each recorded event ran. This tells load-time events
    // apart from later ones.
    std::vector<bool> m_shownAtEvent;

    // Bindings of the events to a handler that records them.
    std::vector<Binding> recorded(std::initializer_list<Event> events)
    {
        std::vector<Binding> bindings;
        for (Event e : events)
            bindings.push_back({e, [this, e](Control &sender, Press press) {
                                    m_log << QString::fromStdString(sender.name()) + QLatin1Char(':')
                                            + QLatin1String(eventName(e));
                                    m_presses.push_back(press);
                                    // Read at the moment the handler runs, so an event raised
                                    // during load records false.
                                    m_shownAtEvent.push_back(sender.window().widget()->isVisible());
                                }});
        return bindings;
    }

    // A window like the program's own in shape: a surface, a group with three controls, a grip
    // beneath the group's right end, and a hidden label on top.
    Definition fixture()
    {
        // Window id 0x100 is the one init loads, at 300 x 200. The loaded window reports id 0x101
        // in lookups.
        WindowDef w = testsupport::window(0x100, {300, 200}, {});
        w.on = recorded({Event::Created, Event::Moved, Event::SizeChanged});
        // s covers the whole client area, so any press that no control in front of it keeps ends
        // on s.
        ControlDef s = control("s", 1, "w", {0, 0, 300, 200}, ShapeBoxSettings{});
        s.on = recorded({Event::LeftButtonPressed, Event::DoubleClicked});
        s.pointer = Pointer::PointingHand;
        PicBoxSettings pic;
        pic.picture = resources::gripPicture();
        // The grip fills the bottom-right 16 x 16 corner, x 284–300 and y 184–200. The group spans
        // x 10–300 and y 20–195 of s, so the grip's upper part lies beneath the group. For
        // example, point (290,190) is inside both.
        ControlDef p = control("p", 2, "s", {284, 184, 16, 16}, pic);
        p.pointer = Pointer::SizeDiagonal;
        p.on = recorded({Event::LeftButtonPressed, Event::DoubleClicked});
        // The caption text and colour go to the group box. b, e, l and e2 are positioned relative
        // to g, whose origin sits at (10,20) in the window.
        ControlDef g = control("g", 3, "s", {10, 20, 290, 175}, GroupBoxSettings{"caption", 0xFF0000});
        ControlDef b = control("b", 4, "g", {10, 30, 80, 30}, ButtonSettings{"OK"});
        b.focusable = true;
        b.on = recorded({Event::Clicked, Event::LeftButtonPressed});
        ControlDef e = control("e", 5, "g", {100, 30, 100, 30}, EditBoxSettings{});
        e.focusable = true;
        ControlDef l = control("l", 6, "g", {10, 80, 80, 30}, LabelSettings{"label"});
        l.on = recorded({Event::LeftButtonPressed});
        ControlDef e2 = control("e2", 7, "g", {100, 80, 100, 30}, EditBoxSettings{});
        e2.focusable = true;
        // A focus order below the others' default puts e2 ahead of b and e even though it comes
        // last in creation order.
        e2.focusOrder = -1; // first in the cycle despite being created last
        ControlDef t = control("t", 8, "s", {0, 40, 300, 100}, TransLabelSettings{"text"});
        // t starts hidden. pressRouting shows it only for the rows whose labelShown is true.
        t.visible = false;
        t.on = recorded({Event::LeftButtonPressed});
        w.controls = {s, p, g, b, e, l, e2, t};
        // The stacking list for s is front to back: t over g over p.
        // treeParentsStackingAndVisibility finds Qt's back-to-front child order p, g, t.
        w.stacking = {{"s", {"t", "g", "p"}}};
        return Definition{{w}};
    }

    // Mouse events go to the native window at window coordinates, so hit testing decides which
    // widget receives them.
    QWindow *handle() { return m_window->widget()->windowHandle(); }
    QWidget *widgetOf(const char *name) { return m_window->find(name)->widget(); }

private Q_SLOTS:
    // The logs are cleared before loading, so the load-time events are the first entries a test
    // sees.
    void init()
    {
        m_log.clear();
        m_presses.clear();
        m_shownAtEvent.clear();
        m_def = fixture();
        // The definition is rebuilt for each test, so a test that changes controls cannot affect
        // the next one.
        LoadResult r = Builder(m_def).load(0x100);
        QCOMPARE(int(r.error), int(LoadError::None));
        m_window = std::move(r.window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window->widget()));
    }
    void cleanup() { m_window.reset(); }

    // The window's created, moved and size events come first, while it is still hidden. The event
    // gate is open again once loading has returned.
    void loadTimeEventsComeBeforeTheFirstShow()
    {
        QVERIFY(m_log.size() >= 3);
        QCOMPARE(m_log.mid(0, 3), QStringList({"w:created", "w:moved", "w:size"}));
        QCOMPARE(m_shownAtEvent[0], false);
        QCOMPARE(m_shownAtEvent[2], false);
        QVERIFY(EventGate::open());
    }

    void lookups()
    {
        // Looking up the window's own name returns the window itself. get<T> yields null when the
        // named control is of another kind, as with e asked for as a Button.
        QCOMPARE(m_window->find("w"), m_window.get());
        QCOMPARE(m_window->id(), 0x101u);
        QVERIFY(m_window->get<EditBox>("e"));
        QVERIFY(!m_window->get<Button>("e"));
        QVERIFY(!m_window->find("nothing"));
    }

    void treeParentsStackingAndVisibility()
    {
        QCOMPARE(widgetOf("b")->parentWidget(), widgetOf("g"));
        QCOMPARE(widgetOf("g")->parentWidget(), widgetOf("s"));
        QCOMPARE(widgetOf("s")->parentWidget(), m_window->widget());
        // Stored left and top kept inside the parent.
        QCOMPARE(widgetOf("b")->pos(), QPoint(10, 30));
        // Qt lists children back to front.
        QList<QWidget *> order;
        for (QObject *o : widgetOf("s")->children())
            if (o->isWidgetType())
                order << static_cast<QWidget *>(o);
        QCOMPARE(order, (QList<QWidget *>{widgetOf("p"), widgetOf("g"), widgetOf("t")}));
        QVERIFY(widgetOf("t")->isHidden());
        QVERIFY(widgetOf("g")->isVisible());
    }

    // Width is clamped below at 0, so -5 reads 0. Height, left and top stay within ±32627: 40000
    // reads 32627, -40000 reads -32627, and 32627 itself passes unchanged.
    void writesAreLimited()
    {
        Control *t = m_window->find("t");
        t->setWidth(-5);
        QCOMPARE(t->width(), 0);
        t->setHeight(40000);
        QCOMPARE(t->height(), 32627);
        t->setLeft(-40000);
        QCOMPARE(t->left(), -32627);
        t->setTop(32627);
        QCOMPARE(t->top(), 32627);
    }

    // Each point is in window coordinates. For example, l sits at (10,80) inside g at (10,20), so
    // it spans x 20–100 and y 100–130 and keeps the press at (30,110). The group box's caption and
    // blank parts hand presses to what lies beneath, s or p. An empty expected string means no
    // handler ran, as e has no bindings.
    void pressRouting_data()
    {
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<bool>("labelShown");
        QTest::addColumn<QString>("expected"); // the log after the press
        QTest::newRow("bare surface") << QPoint(5, 5) << false << "s:pressed";
        QTest::newRow("group caption") << QPoint(30, 22) << false << "s:pressed";
        QTest::newRow("group blank inside") << QPoint(250, 150) << false << "s:pressed";
        QTest::newRow("grip beneath the group") << QPoint(290, 190) << false << "p:pressed";
        QTest::newRow("label in the group keeps it") << QPoint(30, 110) << false << "l:pressed";
        QTest::newRow("button") << QPoint(30, 60) << false << "b:pressed,b:clicked";
        QTest::newRow("edit box keeps it") << QPoint(150, 60) << false << "";
        // With t shown, (150,100) falls inside t (window y 40–140), which is stacked in front of
        // g.
        QTest::newRow("display label keeps it") << QPoint(150, 100) << true << "t:pressed";
        // (150,30) is above t's top edge at y 40 but inside g, which passes the press on to s.
        QTest::newRow("above the display label") << QPoint(150, 30) << true << "s:pressed";
    }
    void pressRouting()
    {
        QFETCH(QPoint, pos);
        QFETCH(bool, labelShown);
        QFETCH(QString, expected);
        // Set for each row, because t is hidden at load and a previous row may have shown it.
        m_window->find("t")->setVisible(labelShown);
        m_log.clear();
        QTest::mousePress(handle(), Qt::LeftButton, {}, pos);
        QTest::mouseRelease(handle(), Qt::LeftButton, {}, pos);
        QCOMPARE(m_log.join(QLatin1Char(',')), expected.isEmpty() ? QString() : expected);
    }

    // A press with modifier keys held is a press like any other; its handler learns where on
    // the screen it went down, also when it was passed through the group box.
    void pressPosition_data()
    {
        // Modifiers are stored as an int column and turned back into Qt::KeyboardModifiers when
        // sent.
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<QString>("expected");
        QTest::newRow("surface") << 0 << QPoint(5, 7) << "s:pressed";
        // (290,193) is inside both g and p. The press passes through g to p with its position
        // unchanged.
        QTest::newRow("grip through the group") << 0 << QPoint(290, 193) << "p:pressed";
        QTest::newRow("ctrl") << int(Qt::ControlModifier) << QPoint(290, 193) << "p:pressed";
        QTest::newRow("shift") << int(Qt::ShiftModifier) << QPoint(290, 193) << "p:pressed";
        QTest::newRow("alt") << int(Qt::AltModifier) << QPoint(290, 193) << "p:pressed";
        QTest::newRow("all") << int(Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier) << QPoint(290, 193)
                             << "p:pressed";
    }
    void pressPosition()
    {
        QFETCH(int, modifiers);
        QFETCH(QPoint, pos);
        QFETCH(QString, expected);
        m_log.clear();
        m_presses.clear();
        QTest::mousePress(handle(), Qt::LeftButton, Qt::KeyboardModifiers(modifiers), pos);
        QTest::mouseRelease(handle(), Qt::LeftButton, Qt::KeyboardModifiers(modifiers), pos);
        QCOMPARE(m_log, QStringList{expected});
        // The handler gets screen coordinates: the window-local point mapped through mapToGlobal.
        const QPoint global = m_window->widget()->mapToGlobal(pos);
        QCOMPARE(QPoint(m_presses[0].x, m_presses[0].y), global);
    }

    // Over the group box the pointer is that of what lies beneath it.
    void pointerOverTheGroup()
    {
        // The cursor is read from g, which lies on top at both points. It takes the shape of the
        // control beneath: p's SizeDiagonal shows as Qt::SizeFDiagCursor and s's PointingHand as
        // Qt::PointingHandCursor.
        QTest::mouseMove(handle(), QPoint(290, 190)); // the grip
        QCOMPARE(widgetOf("g")->cursor().shape(), Qt::SizeFDiagCursor);
        QTest::mouseMove(handle(), QPoint(250, 150)); // the surface
        QCOMPARE(widgetOf("g")->cursor().shape(), Qt::PointingHandCursor);
    }

    void otherButtonsFireNothing()
    {
        m_log.clear();
        // Only left-button presses are bound. Right and middle clicks on s log nothing.
        for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
            QTest::mousePress(handle(), button, {}, QPoint(5, 5));
            QTest::mouseRelease(handle(), button, {}, QPoint(5, 5));
        }
        QCOMPARE(m_log, QStringList());
    }

    void secondPressOfADoubleClick()
    {
        m_log.clear();
        // The first press of the pair logs "pressed". The second logs only "double", not a second
        // "pressed". The same holds for the grip reached through the group.
        QTest::mouseDClick(handle(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(m_log, (QStringList{"s:pressed", "s:double"}));
        m_log.clear();
        QTest::mouseDClick(handle(), Qt::LeftButton, {}, QPoint(290, 190)); // grip through the group
        QCOMPARE(m_log, (QStringList{"p:pressed", "p:double"}));
    }

    void noHandlerRunsWhileTheGateIsClosed()
    {
        m_log.clear();
        {
            // Closed guards nest. The click made inside both guards and the width change made with
            // only the outer guard alive are both suppressed.
            const EventGate::Closed outer;
            {
                const EventGate::Closed inner;
                QTest::mouseClick(handle(), Qt::LeftButton, {}, QPoint(5, 5));
            }
            // Closed as long as any guard lives.
            m_window->setWidth(310);
        }
        // Neither the click nor the width change, which would raise w's size event, reached a
        // handler. With both guards gone the gate reads open.
        QCOMPARE(m_log, QStringList());
        QVERIFY(EventGate::open());
    }

    void focusCycle()
    {
        // The focus moves only within an active window, so the test waits for activation first.
        QVERIFY(QTest::qWaitForWindowActive(m_window->widget()));
        // The cycle holds the focusable controls, e2, b and e. Tab walks it forward and wraps from
        // e back to e2, and Backtab walks it backward from e2 to e.
        const auto cycle = m_window->focusCycle();
        QCOMPARE(cycle.size(), std::size_t(3));
        QCOMPARE(cycle[0]->name(), std::string("e2")); // lower focus order first
        QCOMPARE(cycle[1]->name(), std::string("b"));  // then creation order
        QCOMPARE(cycle[2]->name(), std::string("e"));
        QTRY_COMPARE(QApplication::focusWidget(), widgetOf("e2"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), widgetOf("b"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), widgetOf("e"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), widgetOf("e2"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), widgetOf("e"));
        // Nothing hidden takes part.
        m_window->find("g")->setVisible(false);
        // Hiding g hides b, e and e2, which are its children, so no control is left in the cycle.
        QVERIFY(m_window->focusCycle().empty());
    }

    // Return and Enter fire nothing on the focused button or in the edit box, and the focus stays
    // put. Space clicks b and logs only "clicked", with no "pressed".
    void enterNeverPressesTheButtonSpaceDoes()
    {
        QVERIFY(QTest::qWaitForWindowActive(m_window->widget()));
        widgetOf("b")->setFocus();
        m_log.clear();
        QTest::keyClick(widgetOf("b"), Qt::Key_Return);
        QTest::keyClick(widgetOf("b"), Qt::Key_Enter);
        QCOMPARE(m_log, QStringList());
        QCOMPARE(QApplication::focusWidget(), widgetOf("b"));
        widgetOf("e")->setFocus();
        QTest::keyClick(widgetOf("e"), Qt::Key_Return);
        QCOMPARE(m_log, QStringList());
        QCOMPARE(QApplication::focusWidget(), widgetOf("e"));
        QTest::keyClick(widgetOf("b"), Qt::Key_Space);
        QCOMPARE(m_log, QStringList{"b:clicked"});
    }

    void escClosesFromAnyControl_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::newRow("edit box") << "e";
        QTest::newRow("button") << "b";
    }
    // Esc from either a focused edit box or a focused button destroys the window. onDestroyed then
    // runs and exists() turns false.
    void escClosesFromAnyControl()
    {
        QFETCH(QString, focus);
        QVERIFY(QTest::qWaitForWindowActive(m_window->widget()));
        bool destroyed = false;
        m_window->onDestroyed = [&] { destroyed = true; };
        QWidget *w = widgetOf(focus.toUtf8().constData());
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Escape);
        QTRY_VERIFY(destroyed);
        QVERIFY(!m_window->exists());
        // Handles outlive their widgets harmlessly.
        m_window->find("t")->setWidth(10);
        // Once the window is gone, writes through handles do nothing and reads give 0.
        QCOMPARE(m_window->width(), 0);
    }

    // The entry keeps at most 32767 UTF-16 units, in whole characters: what does not fit of a
    // paste is dropped at a boundary between grapheme clusters, never inside one.
    void editBoxKeepsWholeCharacters_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("after");

        // The emoji and each of the two flag halves take two UTF-16 units each. The accented
        // letter is two units forming one cluster. letters is 32766 units, which leaves one unit
        // of room in an empty box.
        const QString emoji = QStringLiteral("\U0001F600");
        const QString accented = QStringLiteral("e\u0301");
        const QString flag = QStringLiteral("\U0001F1E8\U0001F1F3");
        const QString letters = QString(32766, QLatin1Char('a'));
        // The one free unit cannot hold the emoji's two units, so the whole emoji is dropped.
        QTest::newRow("emoji's second half beyond the limit") << QString() << 0 << letters + emoji << letters;
        QTest::newRow("emoji fits exactly") << QString() << 0 << letters.left(32765) + emoji
                                            << letters.left(32765) + emoji;
        // "e" alone would fit in the last unit, but the accent would not, so the letter goes with
        // it.
        QTest::newRow("accent beyond the limit takes its letter") << QString() << 0 << letters + accented << letters;
        // 32765 letters leave two units. The flag needs four, and keeping one half of it would
        // split the cluster, so nothing of it is kept.
        QTest::newRow("flag cut between its two halves") << QString() << 0 << letters.left(32765) + flag
                                                         << letters.left(32765);
        // "xy" with the cursor at 1 leaves 32765 units free. The pasted text is cut to that many
        // letters and inserted between x and y.
        QTest::newRow("into the middle, the text after it kept") << QStringLiteral("xy") << 1 << letters + emoji
                                                                 << QStringLiteral("x") + letters.left(32765) + QStringLiteral("y");
        QTest::newRow("nothing fits into a full box") << QString(32767, QLatin1Char('b')) << 5 << emoji
                                                      << QString(32767, QLatin1Char('b'));
        QTest::newRow("far too much") << QString() << 0 << QString(40000, QLatin1Char('c')) << QString(32767, QLatin1Char('c'));
    }
    void editBoxKeepsWholeCharacters()
    {
        QFETCH(QString, before);
        QFETCH(int, cursor);
        QFETCH(QString, pasted);
        auto *edit = static_cast<QLineEdit *>(widgetOf("e"));
        edit->setText(before);
        edit->setCursorPosition(cursor);
        edit->setFocus();
        QApplication::clipboard()->setText(pasted);
        // The paste goes through the standard key sequence, so the limit applies to real input.
        // The following Undo shows the cut paste is one undo step.
        QTest::keySequence(edit, QKeySequence::Paste);
        QTEST(edit->text(), "after");
        // The cut paste is one step: undo gives back the text before it.
        QTest::keySequence(edit, QKeySequence::Undo);
        QCOMPARE(edit->text(), before);
    }

    // The byte count of the entry's text in UTF-8, which the out-of-memory report names, is what
    // the copy of the text takes, also where a character straddles two stretches of the count.
    void editBoxTextBytes_data()
    {
        // The rows that begin with 255 letters put a character at indexes 255 and 256: the emoji's
        // two halves in one, and a lone surrogate followed by b in the other. textBytes must still
        // match toUtf8's length. 20000 of U+5B57 take three bytes each, 60000 in all.
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("ASCII") << QStringLiteral("hello");
        QTest::newRow("one to four bytes") << QStringLiteral("a\u00e9\u4e2d\U0001F600");
        QTest::newRow("pair across stretches") << QString(255, QLatin1Char('a')) + QStringLiteral("\U0001F600xyz");
        QTest::newRow("long Chinese") << QString(20000, QChar(0x5B57));
        QTest::newRow("lone surrogates") << QStringLiteral("a") + QChar(0xDC00) + QStringLiteral("b") + QChar(0xD800);
        QTest::newRow("lone surrogate ending a stretch") << QString(255, QLatin1Char('a')) + QChar(0xD800) + "b";
    }
    void editBoxTextBytes()
    {
        QFETCH(QString, text);
        auto *edit = static_cast<QLineEdit *>(widgetOf("e"));
        edit->setText(text);
        QCOMPARE(m_window->get<EditBox>("e")->textBytes(), std::size_t(text.toUtf8().size()));
    }

    void loadFailures_data()
    {
        // breakWhat chooses how the fixture is broken. 0 asks for an id the definition lacks. 2
        // gives p undecodable picture bytes. 3 adds a colour picker to g.
        QTest::addColumn<int>("breakWhat");
        QTest::addColumn<int>("error");
        QTest::newRow("no such window") << 0 << int(LoadError::WindowMissing);
        QTest::newRow("undecodable picture") << 2 << int(LoadError::CreationFailed);
        QTest::newRow("kind without a widget") << 3 << int(LoadError::CreationFailed);
    }
    void loadFailures()
    {
        QFETCH(int, breakWhat);
        Definition def = fixture();
        static const unsigned char junk[] = {1, 2, 3};
        std::uint32_t id = 0x100;
        switch (breakWhat) {
        case 0: id = 0x555; break;
        // controls[1] is p, the second in the order s, p, g, b, e, l, e2, t.
        case 2: std::get<PicBoxSettings>(def.windows[0].controls[1].settings).picture = junk; break;
        case 3:
            def.windows[0].controls.push_back(
                control("c", 99, "g", {0, 0, 10, 10}, ColorPickerSettings{}));
            break;
        }
        LoadResult r = Builder(def).load(id);
        QTEST(int(r.error), "error");
        // A failed load returns no window at all, and the event gate is left open.
        QVERIFY(!r.window);
        QVERIFY(EventGate::open());
    }
};

QTEST_MAIN(TestKit)
#include "tst_kit.moc"
