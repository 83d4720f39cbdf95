// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "kit/definition.h"
#include "testdefinitions.h"
#include "mainwindow/maindefinition.h"
#include "resources/resources.h"

#include <QCryptographicHash>
#include <QTest>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace kit;

namespace {

Definition small()
{
    WindowDef w = testsupport::window(1, {100, 100},
                                      {testsupport::control("a", 10, "w", {}, ShapeBoxSettings{}),
                                       testsupport::control("b", 11, "a", {}, ShapeBoxSettings{})});
    w.stacking = {{"w", {"a"}}};
    return Definition{{w}};
}

using Breaker = std::function<void(Definition &)>;

const WindowDef &mainWindow() { return *findWindow(mainwindow::definition(), mainwindow::WindowId); }

const ControlDef &named(const std::string &name)
{
    for (const ControlDef &c : mainWindow().controls)
        if (c.name == name)
            return c;
    throw std::logic_error(name);
}

// Where a control lies in its parent.
QRect placeOf(const ControlDef &c) { return QRect(c.left, c.top, c.width, c.height); }

// The controls in a parent, in creation order.
std::vector<std::string> childrenOf(const std::string &parent)
{
    std::vector<std::string> names;
    for (const ControlDef &c : mainWindow().controls)
        if (c.parent == parent)
            names.push_back(c.name);
    return names;
}

using HandlerFunction = void (*)(Control &, Press);

// The handler function bound to the event, or null.
HandlerFunction handlerOf(const std::vector<Binding> &on, Event event)
{
    for (const Binding &b : on)
        if (const auto *f = b.handler.target<HandlerFunction>(); f && b.event == event)
            return *f;
    return nullptr;
}

} // namespace

Q_DECLARE_METATYPE(Breaker)

class TestDefinition : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void faults_data()
    {
        QTest::addColumn<Breaker>("breakIt");
        QTest::addColumn<QString>("fault");
        QTest::newRow("no window") << Breaker([](Definition &d) { d.windows.clear(); }) << "holds no window";
        QTest::newRow("control id twice")
            << Breaker([](Definition &d) { d.windows[0].controls[1].id = 10; }) << "identifier of b";
        QTest::newRow("control id is the window's")
            << Breaker([](Definition &d) { d.windows[0].controls[0].id = 2; }) << "identifier of a";
        QTest::newRow("name twice") << Breaker([](Definition &d) { d.windows[0].controls[1].name = "a"; })
                                    << "name a is not unique";
        QTest::newRow("parent created later")
            << Breaker([](Definition &d) { std::swap(d.windows[0].controls[0], d.windows[0].controls[1]); })
            << "parent a of b";
        QTest::newRow("unknown parent") << Breaker([](Definition &d) { d.windows[0].controls[1].parent = "x"; })
                                        << "parent x of b";
        QTest::newRow("stacking a stranger")
            << Breaker([](Definition &d) { d.windows[0].stacking[0].frontToBack.push_back("b"); })
            << "names b, which is not its child";
        QTest::newRow("stacking twice")
            << Breaker([](Definition &d) { d.windows[0].stacking[0].frontToBack.push_back("a"); }) << "a twice";
        QTest::newRow("label for a stranger") << Breaker([](Definition &d) {
            d.windows[0].controls.push_back(testsupport::control("l", 12, "w", {}, LabelSettings{.text = {}, .labelFor = "x"}));
        }) << "l labels x";
    }
    void faults()
    {
        QFETCH(Breaker, breakIt);
        QFETCH(QString, fault);
        Definition d = small();
        QVERIFY(checkDefinition(d).empty());
        breakIt(d);
        const QString found = QString::fromStdString(checkDefinition(d));
        QVERIFY2(found.contains(fault), qPrintable(found));
    }

    void mainDefinitionIsUsable()
    {
        const Definition &d = mainwindow::definition();
        QCOMPARE(QString::fromStdString(checkDefinition(d)), QString());
        const WindowDef *w = findWindow(d, 0x52010001);
        QVERIFY(w);
        QCOMPARE(w->controlId, 0x06010000u);
        QCOMPARE(QSize(w->width, w->height), QSize(528, 166));
        QVERIFY(w->title.empty());
        QVERIFY(w->centred && w->escCloses && w->minimisable && !w->maximisable);
    }

    // Who is who, in creation order: the names the handlers find the controls by, their kinds
    // and their fixed identifiers.
    void mainControls_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::addColumn<uint>("id");
        auto row = [](int i, const char *n, Kind k, uint id) {
            QTest::newRow(n) << i << QString::fromUtf8(n) << int(k) << id;
        };
        row(0, "外形框1", Kind::ShapeBox, 0x1601001B);
        row(1, "外形框2", Kind::ShapeBox, 0x1601001C);
        row(2, "图片框1", Kind::PicBox, 0x1601001D);
        row(3, "分组框1", Kind::GroupBox, 0x16010021);
        row(4, "颜色选择器1", Kind::ColorPicker, 0x16010022);
        row(5, "按钮1", Kind::Button, 0x16010024);
        row(6, "编辑框1", Kind::EditBox, 0x16010025);
        row(7, "透明标签1", Kind::TransLabel, 0x16010029);
        row(8, "标签1", Kind::Label, 0x16010030);
    }
    void mainControls()
    {
        QFETCH(int, index);
        const auto &controls = mainWindow().controls;
        QCOMPARE(controls.size(), std::size_t(9));
        const ControlDef &c = controls[std::size_t(index)];
        QTEST(QString::fromStdString(c.name), "name");
        QTEST(int(c.kind()), "kind");
        QTEST(uint(c.id), "id");
    }

    // 外形框2 lies exactly on 外形框1, both at the window's top left and as large as the window
    // at least, in the face colour: the surface covers the window.
    void surfacesCoverTheWindow()
    {
        const WindowDef &w = mainWindow();
        const ControlDef &base = named("外形框1");
        const ControlDef &surface = named("外形框2");
        QCOMPARE(base.parent, w.name);
        QCOMPARE(surface.parent, base.name);
        QCOMPARE(placeOf(base).topLeft(), QPoint(0, 0));
        QVERIFY(placeOf(base).contains(QRect(0, 0, w.width, w.height)));
        QCOMPARE(placeOf(surface), QRect(QPoint(0, 0), placeOf(base).size()));
        for (const ControlDef *c : {&base, &surface})
            QCOMPARE(std::get<ShapeBoxSettings>(c->settings).background, DefaultColor);
        QCOMPARE(surface.pointer, Pointer::PointingHand);
    }

    // The 16 x 16 grip fills the surface's bottom-right corner and shows the grip picture.
    void gripSitsInTheCorner()
    {
        const ControlDef &surface = named("外形框2");
        const ControlDef &grip = named("图片框1");
        QCOMPARE(grip.parent, surface.name);
        QCOMPARE(placeOf(grip), QRect(surface.width - 16, surface.height - 16, 16, 16));
        QCOMPARE(grip.pointer, Pointer::SizeDiagonal);
        const auto &settings = std::get<PicBoxSettings>(grip.settings);
        QCOMPARE(settings.picture.data(), resources::gripPicture().data());
        QCOMPARE(settings.picture.size(), resources::gripPicture().size());
        QCOMPARE(settings.background, DefaultColor);
    }

    // The input panel lies on the surface inside the window as it opens, clear of the corner where
    // the layout puts the grip. Its caption is a blank to fill in, then the words a screen reader
    // says for the panel and for the entry, in blue.
    void panelLeavesTheGripFree()
    {
        const WindowDef &w = mainWindow();
        const ControlDef &panel = named("分组框1");
        QCOMPARE(panel.parent, std::string("外形框2"));
        QVERIFY(QRect(0, 0, w.width, w.height).contains(placeOf(panel)));
        QVERIFY(!placeOf(panel).intersects(QRect(w.width - 16, w.height - 16, 16, 16)));
        const auto &settings = std::get<GroupBoxSettings>(panel.settings);
        QCOMPARE(settings.caption, "___" + panel.accessibleName);
        QCOMPARE(named("编辑框1").accessibleName, panel.accessibleName);
        QCOMPARE(settings.captionColor, rgb(0, 0, 255));
        QCOMPARE(settings.background, DefaultColor);
    }

    // The panel's four controls lie inside it, none over another. The entry, empty, spans the row
    // above the others; below it the caption stands in front of the picker on one line and names
    // it, and the button follows the picker.
    void panelControlsLieInsideThePanel()
    {
        const ControlDef &panel = named("分组框1");
        const std::vector<std::string> inside = childrenOf(panel.name);
        QCOMPARE(inside, (std::vector<std::string>{"颜色选择器1", "按钮1", "编辑框1", "标签1"}));
        const QRect room(0, 0, panel.width, panel.height);
        for (const std::string &a : inside) {
            QVERIFY2(room.contains(placeOf(named(a))), a.c_str());
            for (const std::string &b : inside)
                QVERIFY2(a == b || !placeOf(named(a)).intersects(placeOf(named(b))), (a + " overlaps " + b).c_str());
        }
        const QRect entry = placeOf(named("编辑框1"));
        const QRect caption = placeOf(named("标签1"));
        const QRect picker = placeOf(named("颜色选择器1"));
        const QRect button = placeOf(named("按钮1"));
        for (const QRect &below : {caption, picker, button})
            QVERIFY(entry.bottom() < below.top());
        QVERIFY(entry.left() <= caption.left() && entry.right() >= button.right());
        QVERIFY(caption.right() < picker.left() && picker.right() < button.left());
        QCOMPARE(caption.center().y(), picker.center().y());
        QCOMPARE(std::get<LabelSettings>(named("标签1").settings).labelFor, std::string("颜色选择器1"));
        QVERIFY(std::get<EditBoxSettings>(named("编辑框1").settings).text.empty());
    }

    // Front to back: on the surface the display label, so that the shown text lies above
    // everything, then the panel, then the grip; in the panel the caption, the entry, the button
    // and the picker.
    void stacking()
    {
        const WindowDef &w = mainWindow();
        QCOMPARE(w.stacking.size(), std::size_t(2));
        QCOMPARE(w.stacking[0].parent, std::string("外形框2"));
        QCOMPARE(w.stacking[0].frontToBack, (std::vector<std::string>{"透明标签1", "分组框1", "图片框1"}));
        QCOMPARE(w.stacking[1].parent, std::string("分组框1"));
        QCOMPARE(w.stacking[1].frontToBack, (std::vector<std::string>{"标签1", "编辑框1", "按钮1", "颜色选择器1"}));
    }

    // Everything shows from the start but the display label, which waits hidden on the surface
    // in the colour the picker starts with. Tab walks the picker, the button and the entry, by
    // creation order under one focus order; nothing is disabled.
    void startingStateAndFocus()
    {
        std::vector<std::string> focusable;
        for (const ControlDef &c : mainWindow().controls) {
            QCOMPARE(c.visible, c.name != "透明标签1");
            QVERIFY(!c.disabled);
            QCOMPARE(c.focusOrder, 0);
            if (c.focusable)
                focusable.push_back(c.name);
        }
        QCOMPARE(focusable, (std::vector<std::string>{"颜色选择器1", "按钮1", "编辑框1"}));
        QCOMPARE(named("透明标签1").parent, std::string("外形框2"));
        QCOMPARE(std::get<TransLabelSettings>(named("透明标签1").settings).textColor,
                 std::get<ColorPickerSettings>(named("颜色选择器1").settings).color);
    }

    // The program handles four events: the window's size changes, the button's click, and the
    // presses on the surface (a move) and on the grip (a resize).
    void fourEventsAreHandled()
    {
        const WindowDef &w = mainWindow();
        QVERIFY(handlerOf(w.on, Event::SizeChanged) == &mainwindow::onWindowSizeChanged);
        QVERIFY(handlerOf(named("按钮1").on, Event::Clicked) == &mainwindow::onConfirmClicked);
        QVERIFY(handlerOf(named("外形框2").on, Event::LeftButtonPressed) == &mainwindow::startWindowMove);
        QVERIFY(handlerOf(named("图片框1").on, Event::LeftButtonPressed) == &mainwindow::startWindowResize);
        std::size_t bindings = w.on.size();
        for (const ControlDef &c : w.controls)
            bindings += c.on.size();
        QCOMPARE(bindings, std::size_t(4));
    }

    void gripPictureIsTheShippedBytes()
    {
        const auto bytes = resources::gripPicture();
        QCOMPARE(bytes.size(), std::size_t(297));
        const QByteArray digest = QCryptographicHash::hash(
            QByteArrayView(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size())),
            QCryptographicHash::Sha256);
        QCOMPARE(digest.toHex(), QByteArray("573837bb0aec35df723af6b5064c78873b9a83773c1cd4f3c8a2380bceb0d82e"));
    }
};

QTEST_APPLESS_MAIN(TestDefinition)
#include "tst_definition.moc"
