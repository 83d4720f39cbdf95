// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mainwindow/colorpicker/palettemodel.h"

#include <QTest>

using namespace colorpicker;
using kit::ColorValue;
using kit::rgb;
using State = PaletteModel::State;

// Declares PaletteModel::State as a metatype so that ending_data can hold it in a QTest column and
// ending can read it back with QFETCH.
Q_DECLARE_METATYPE(State)

class PaletteModelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void namedColors_data();
    void namedColors();
    void colorName_data();
    void colorName();
    void cellsFillRowByRow();
    void itemAt_data();
    void itemAt();
    void selectedItem_data();
    void selectedItem();
    void arrowWalk_data();
    void arrowWalk();
    void pointerKeepsHotOverGaps();
    void ending_data();
    void ending();
    void dialogInitial_data();
    void dialogInitial();
    void placement_data();
    void placement();
};

void PaletteModelTest::namedColors_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<ColorValue>("value");
    // The rows sample both sides of a row boundary: index 6 ends the first row of seven cells and
    // index 7 starts the second.
    QTest::newRow("first") << 0 << QStringLiteral("黑色") << rgb(0, 0, 0);
    QTest::newRow("end of first row") << 6 << QStringLiteral("褐绿") << rgb(128, 128, 0);
    QTest::newRow("start of second row") << 7 << QStringLiteral("浅灰") << rgb(192, 192, 192);
    QTest::newRow("mixed channels") << 17 << QStringLiteral("藏蓝") << rgb(88, 48, 224);
    QTest::newRow("near white") << 23 << QStringLiteral("银白") << rgb(236, 236, 236);
    QTest::newRow("last") << 31 << QStringLiteral("深灰") << rgb(96, 96, 96);
}

void PaletteModelTest::namedColors()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(ColorValue, value);
    // Indexes the table directly, so each row's index must lie within it; the rows use only 0 to
    // 31.
    const NamedColor &c = colorpicker::namedColors()[index];
    QCOMPARE(QString::fromUtf8(c.name), name);
    QCOMPARE(c.value, value);
    // itemText of a cell index must give the same name that the table holds for that cell.
    QCOMPARE(itemText(index), name);
}

void PaletteModelTest::colorName_data()
{
    QTest::addColumn<ColorValue>("color");
    QTest::addColumn<QString>("name");
    QTest::newRow("a palette colour") << rgb(88, 48, 224) << QStringLiteral("藏蓝");
    // A colour that matches no cell is named as "#" and two uppercase hex digits per channel:
    // 0x12, 0xAB, 0xEF gives "#12ABEF", and 1, 2, 3 gives "#010203", zero-padded.
    QTest::newRow("outside the palette") << rgb(0x12, 0xAB, 0xEF) << QStringLiteral("#12ABEF");
    QTest::newRow("small channels keep two digits") << rgb(1, 2, 3) << QStringLiteral("#010203");
}

void PaletteModelTest::colorName()
{
    QFETCH(ColorValue, color);
    QTEST(colorpicker::colorName(color), "name");
}

void PaletteModelTest::cellsFillRowByRow()
{
    // Built with opening colour 0 only to read its layout.
    const PaletteModel model(0);
    const QRect grid = model.gridRect();
    // The grid is seven columns by five rows of 18-pixel cells: 126 by 90 pixels.
    QCOMPARE(grid.size(), QSize(7 * 18, 5 * 18));
    for (int i = 0; i < CellCount; ++i) {
        const QRect cell = model.cellRect(i);
        QCOMPARE(cell.size(), QSize(18, 18));
        // Cell i sits at column i % 7 and row i / 7: cell 17 is at column 3, row 2, an offset of
        // (54, 36).
        QCOMPARE(cell.topLeft(), grid.topLeft() + QPoint(i % 7 * 18, i / 7 * 18));
        QCOMPARE(model.itemAt(cell.center()), i);
    }
    // The last row holds 28..31 in columns 0..3.
    QCOMPARE(model.cellRect(31).topLeft(), grid.topLeft() + QPoint(3 * 18, 4 * 18));
    // One past the last cell gives a null rectangle, not a place in the empty end of the last row.
    QVERIFY(model.cellRect(32).isNull());

    // Separator and custom entry lie below the grid, across its width, inside the palette.
    QVERIFY(model.separatorRect().top() > grid.bottom());
    QVERIFY(model.customRect().top() > model.separatorRect().bottom());
    QCOMPARE(model.customRect().left(), grid.left());
    QCOMPARE(model.customRect().width(), grid.width());
    // The custom entry must lie inside the palette once its Edge border is taken off each side.
    QVERIFY(QRect(QPoint(), model.size()).adjusted(PaletteModel::Edge, PaletteModel::Edge, -PaletteModel::Edge,
                                                    -PaletteModel::Edge)
                .contains(model.customRect()));

    // A taller font makes a taller custom entry and palette, nothing else moves.
    const PaletteModel tall(0, 40);
    QCOMPARE(tall.customRect().height(), 40);
    QCOMPARE(tall.size().height(), model.size().height() + 40 - PaletteModel::DefaultCustomHeight);
    QCOMPARE(tall.cellRect(31), model.cellRect(31));
}

void PaletteModelTest::itemAt_data()
{
    const PaletteModel model(0);
    const QRect grid = model.gridRect();
    const QRect sep = model.separatorRect();
    const QRect custom = model.customRect();

    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<int>("item");
    // itemAt gives NoItem for the frame, the margins, the separator, the empty end of the last row
    // and anything outside. It gives CustomItem anywhere in the custom rectangle, edges included.
    QTest::newRow("frame corner") << QPoint(0, 0) << NoItem;
    QTest::newRow("margin left of cell 0") << grid.topLeft() - QPoint(1, 0) << NoItem;
    QTest::newRow("margin above cell 0") << grid.topLeft() - QPoint(0, 1) << NoItem;
    QTest::newRow("cell 0 first pixel") << grid.topLeft() << 0;
    QTest::newRow("cell 0 last pixel") << grid.topLeft() + QPoint(17, 17) << 0;
    QTest::newRow("cell 1 first pixel") << grid.topLeft() + QPoint(18, 0) << 1;
    QTest::newRow("cell 7 first pixel") << grid.topLeft() + QPoint(0, 18) << 7;
    QTest::newRow("cell 6 last pixel") << grid.topLeft() + QPoint(7 * 18 - 1, 17) << 6;
    QTest::newRow("right of cell 6") << grid.topLeft() + QPoint(7 * 18, 17) << NoItem;
    // Cell 31 is column 3, row 4, so its last pixel is at offset (71, 89).
    QTest::newRow("cell 31 last pixel") << grid.topLeft() + QPoint(4 * 18 - 1, 5 * 18 - 1) << 31;
    // Offset (72, 72) is column 4 of the last row, where index 32 would be, and no cell holds it.
    QTest::newRow("empty end of last row") << grid.topLeft() + QPoint(4 * 18, 4 * 18) << NoItem;
    QTest::newRow("empty end, last pixel") << grid.bottomRight() << NoItem;
    QTest::newRow("below the grid") << QPoint(grid.left(), grid.bottom() + 1) << NoItem;
    QTest::newRow("separator") << sep.center() << NoItem;
    QTest::newRow("custom top-left") << custom.topLeft() << CustomItem;
    QTest::newRow("custom bottom-right") << custom.bottomRight() << CustomItem;
    QTest::newRow("right of custom") << custom.topRight() + QPoint(1, 0) << NoItem;
    QTest::newRow("below custom") << custom.bottomLeft() + QPoint(0, 1) << NoItem;
    QTest::newRow("outside, negative") << QPoint(-5, 10) << NoItem;
    QTest::newRow("outside, far") << QPoint(1000, 1000) << NoItem;
}

void PaletteModelTest::itemAt()
{
    QFETCH(QPoint, pos);
    QFETCH(int, item);
    QCOMPARE(PaletteModel(0).itemAt(pos), item);
}

void PaletteModelTest::selectedItem_data()
{
    QTest::addColumn<ColorValue>("opening");
    QTest::addColumn<int>("selected");
    // selected is the cell whose value equals the opening colour exactly, otherwise CustomItem.
    // (0, 0, 129), one step from a cell, finds no cell.
    QTest::newRow("black") << rgb(0, 0, 0) << 0;
    QTest::newRow("white") << rgb(255, 255, 255) << 15;
    QTest::newRow("藏蓝 (all channels differ)") << rgb(88, 48, 224) << 17;
    QTest::newRow("last cell") << rgb(96, 96, 96) << 31;
    QTest::newRow("red and blue swapped is another cell") << rgb(0, 0, 255) << 9;
    QTest::newRow("one step off a cell") << rgb(0, 0, 129) << CustomItem;
    QTest::newRow("not in the palette") << rgb(1, 2, 3) << CustomItem;
    QTest::newRow("the default colour") << kit::DefaultColor << CustomItem;
}

void PaletteModelTest::selectedItem()
{
    QFETCH(ColorValue, opening);
    QFETCH(int, selected);
    const PaletteModel model(opening);
    QCOMPARE(model.selected(), selected);
    // A new model has no hot item, its pending colour is the opening one, and it is Open.
    QCOMPARE(model.hot(), NoItem);
    QCOMPARE(model.pending(), opening);
    QCOMPARE(model.state(), State::Open);
}

void PaletteModelTest::arrowWalk_data()
{
    QTest::addColumn<ColorValue>("opening");
    // Each letter becomes one Arrow in arrowWalk.
    QTest::addColumn<QString>("keys"); // L R U D
    QTest::addColumn<int>("hot");
    QTest::addColumn<ColorValue>("pending");

    const auto &c = colorpicker::namedColors();
    const ColorValue custom = rgb(1, 2, 3);
    // The first arrow only makes the selected item hot without moving. That is why most rows press
    // twice, the second key doing the move.
    QTest::newRow("first arrow makes the selected cell hot") << c[17].value << "R" << 17 << c[17].value;
    QTest::newRow("first arrow on a custom colour") << custom << "U" << CustomItem << custom;
    QTest::newRow("right") << c[0].value << "RR" << 1 << c[1].value;
    // Left and right walk the items in index order across row ends: from 6 to 7 and back.
    QTest::newRow("right wraps to the next row") << c[6].value << "RR" << 7 << c[7].value;
    QTest::newRow("left wraps to the previous row") << c[7].value << "LL" << 6 << c[6].value;
    // The order runs through cells 0 to 31, then the custom entry, then back to 0. While the
    // custom entry is hot, the pending colour stays the last one set.
    QTest::newRow("right after the last cell") << c[31].value << "RR" << CustomItem << c[31].value;
    QTest::newRow("right after the custom entry") << custom << "RR" << 0 << c[0].value;
    QTest::newRow("left before cell 0") << c[0].value << "LL" << CustomItem << c[0].value;
    QTest::newRow("left from the custom entry") << custom << "LL" << 31 << c[31].value;
    // Down adds seven: from 2 to 9.
    QTest::newRow("down") << c[2].value << "DD" << 9 << c[9].value;
    // 24 + 7 = 31, the last cell of the short last row.
    QTest::newRow("down into the short last row") << c[24].value << "DD" << 31 << c[31].value;
    // 25 + 7 = 32 is no cell, so down goes to the custom entry.
    QTest::newRow("down past a short column") << c[25].value << "DD" << CustomItem << c[25].value;
    QTest::newRow("down past the last row") << c[31].value << "DD" << CustomItem << c[31].value;
    // Up from the top row also goes to the custom entry.
    QTest::newRow("up from the top row") << c[3].value << "UU" << CustomItem << c[3].value;
    // U makes 25 hot and D goes on to the custom entry. The next U goes to the lowest cell of
    // column 4, which is 25 because 32 does not exist.
    QTest::newRow("up from custom returns to the column") << c[25].value << "UDU" << 25 << c[25].value;
    // U makes 3 hot, the next U goes from the top row to the custom entry, and the last U goes to
    // 31, the lowest cell of column 3.
    QTest::newRow("up from custom, full column") << c[3].value << "UUU" << 31 << c[31].value;
    // Down from the custom entry goes to the top of the column it came from: column 4, so cell 4.
    QTest::newRow("down from custom to the top") << c[25].value << "UDD" << 4 << c[4].value;
    // When the custom entry was hot from the start, down from it goes to cell 0.
    QTest::newRow("custom colour: down from custom") << custom << "DD" << 0 << c[0].value;
    // The cycle is 1, 8, 15, 22, 29, the custom entry and back to 1. The first D only makes 1 hot,
    // so seven keys end where they began.
    QTest::newRow("a whole column round") << c[1].value << "DDDDDDD" << 1 << c[1].value;
}

void PaletteModelTest::arrowWalk()
{
    QFETCH(ColorValue, opening);
    QFETCH(QString, keys);
    QFETCH(int, hot);
    QFETCH(ColorValue, pending);

    PaletteModel model(opening);
    for (QChar k : keys) {
        const Arrow a = k == u'L' ? Arrow::Left : k == u'R' ? Arrow::Right : k == u'U' ? Arrow::Up : Arrow::Down;
        // In an open palette, every arrow here must report that it changed something.
        QVERIFY(model.move(a));
    }
    QCOMPARE(model.hot(), hot);
    QCOMPARE(model.pending(), pending);
    // Arrows never change selected, which stays itemFor of the opening colour.
    QCOMPARE(model.selected(), PaletteModel::itemFor(opening));
}

void PaletteModelTest::pointerKeepsHotOverGaps()
{
    const auto &c = colorpicker::namedColors();
    PaletteModel model(c[3].value);
    // setHot returns true when the hot item changes, and a hot cell makes its colour the pending
    // one.
    QVERIFY(model.setHot(model.itemAt(model.cellRect(12).center())));
    QCOMPARE(model.pending(), c[12].value);

    // Over the separator or a margin nothing changes.
    QVERIFY(!model.setHot(model.itemAt(model.separatorRect().center())));
    QVERIFY(!model.setHot(model.itemAt(QPoint(1, 1))));
    QCOMPARE(model.hot(), 12);

    // The custom entry becomes hot but keeps the pending colour.
    QVERIFY(model.setHot(CustomItem));
    QCOMPARE(model.hot(), CustomItem);
    QCOMPARE(model.pending(), c[12].value);
    // Setting the same hot item again returns false.
    QVERIFY(!model.setHot(CustomItem));
}

void PaletteModelTest::ending_data()
{
    QTest::addColumn<ColorValue>("opening");
    QTest::addColumn<int>("hot");
    QTest::addColumn<bool>("ok");
    // With 1, colorChosen(rgb(10, 20, 30)) answers the dialog, matching chosen; with 0, cancel()
    // stands for the dialog being cancelled.
    QTest::addColumn<int>("dialog"); // -1 none, 0 cancelled, 1 confirmed with 'chosen'
    QTest::addColumn<State>("state");
    QTest::addColumn<ColorValue>("pending");

    const auto &c = colorpicker::namedColors();
    const ColorValue chosen = rgb(10, 20, 30);
    const ColorValue custom = rgb(1, 2, 3);
    // Accepting with no hot item keeps the opening colour as the result.
    QTest::newRow("OK at once keeps a palette colour") << c[5].value << NoItem << true << -1 << State::Accepted << c[5].value;
    QTest::newRow("OK at once keeps a custom colour") << custom << NoItem << true << -1 << State::Accepted << custom;
    QTest::newRow("OK on a cell") << c[0].value << 20 << true << -1 << State::Accepted << c[20].value;
    // Cancelling puts the opening colour back as pending, even after a cell made another colour
    // pending.
    QTest::newRow("cancel after a cell") << c[0].value << 20 << false << -1 << State::Cancelled << c[0].value;
    QTest::newRow("cancel on a custom colour") << custom << 3 << false << -1 << State::Cancelled << custom;
    // Accepting while the custom entry is hot does not end the palette. The model waits in
    // AskingColor for the dialog's answer, which either accepts that colour or cancels and keeps
    // the opening one.
    QTest::newRow("OK on custom asks for a colour") << c[0].value << CustomItem << true << -1 << State::AskingColor << c[0].value;
    QTest::newRow("dialog confirmed") << c[0].value << CustomItem << true << 1 << State::Accepted << chosen;
    QTest::newRow("dialog cancelled") << c[9].value << CustomItem << true << 0 << State::Cancelled << c[9].value;
    QTest::newRow("cancel on custom skips the dialog") << c[9].value << CustomItem << false << -1 << State::Cancelled << c[9].value;
}

void PaletteModelTest::ending()
{
    QFETCH(ColorValue, opening);
    QFETCH(int, hot);
    QFETCH(bool, ok);
    QFETCH(int, dialog);
    QFETCH(State, state);
    QFETCH(ColorValue, pending);

    PaletteModel model(opening);
    // The model starts with no hot item, so making another item hot must succeed.
    if (hot != NoItem)
        QVERIFY(model.setHot(hot));
    if (ok)
        model.accept();
    else
        model.cancel();
    // Sent only after the first step, so it acts on the AskingColor state when there is one.
    if (dialog == 1)
        model.colorChosen(rgb(10, 20, 30));
    else if (dialog == 0)
        model.cancel();
    QCOMPARE(model.state(), state);
    QCOMPARE(model.pending(), pending);

    if (state != State::AskingColor) {
        // An ended palette takes no more input, and a late dialog result changes nothing.
        QVERIFY(!model.setHot(hot == 1 ? 2 : 1));
        QVERIFY(!model.move(Arrow::Right));
        model.colorChosen(rgb(99, 99, 99));
        model.cancel();
        // accept on an ended model returns the state it already has.
        QCOMPARE(model.accept(), state);
        QCOMPARE(model.state(), state);
        QCOMPARE(model.pending(), pending);
    }
}

void PaletteModelTest::dialogInitial_data()
{
    QTest::addColumn<ColorValue>("opening");
    QTest::addColumn<bool>("preselected");
    // dialogInitial is empty only when the opening colour is 0. Even (0, 0, 1) is passed to the
    // dialog as its starting colour.
    QTest::newRow("black is not preselected") << rgb(0, 0, 0) << false;
    QTest::newRow("a palette colour") << rgb(255, 0, 0) << true;
    QTest::newRow("almost black") << rgb(0, 0, 1) << true;
}

void PaletteModelTest::dialogInitial()
{
    QFETCH(ColorValue, opening);
    QFETCH(bool, preselected);
    const PaletteModel model(opening);
    QCOMPARE(model.dialogInitial().has_value(), preselected);
    if (preselected)
        QCOMPARE(*model.dialogInitial(), opening);
}

void PaletteModelTest::placement_data()
{
    QTest::addColumn<QPoint>("wanted");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("placed");
    const QRect screen(0, 0, 1920, 1080);
    const QSize size = PaletteModel(0).size();
    const int w = size.width();
    const int h = size.height();
    // placePalette pulls the top-left in so that the palette ends at the screen's right and bottom
    // edges and does not start left of it. A top above the screen is left as it is.
    QTest::newRow("fits") << QPoint(100, 200) << screen << QPoint(100, 200);
    QTest::newRow("touches the right edge") << QPoint(1920 - w, 200) << screen << QPoint(1920 - w, 200);
    QTest::newRow("past the right edge") << QPoint(1900, 200) << screen << QPoint(1920 - w, 200);
    QTest::newRow("past the bottom edge") << QPoint(100, 1050) << screen << QPoint(100, 1080 - h);
    QTest::newRow("bottom-right corner") << QPoint(1910, 1070) << screen << QPoint(1920 - w, 1080 - h);
    QTest::newRow("left of the screen") << QPoint(-40, 200) << screen << QPoint(0, 200);
    QTest::newRow("above the screen stays") << QPoint(100, -30) << screen << QPoint(100, -30);
    // When the palette is wider than the screen, the left edge wins: x becomes 0.
    QTest::newRow("wider than the screen: left edge wins") << QPoint(50, 10) << QRect(0, 0, w - 20, 1080) << QPoint(0, 10);
    // Clamping uses the given screen's own edges: 1920 + 1920 = 3840 on the right.
    QTest::newRow("second screen") << QPoint(3800, 500) << QRect(1920, 0, 1920, 1080) << QPoint(3840 - w, 500);
}

void PaletteModelTest::placement()
{
    QFETCH(QPoint, wanted);
    QFETCH(QRect, screen);
    QFETCH(QPoint, placed);
    QCOMPARE(placePalette(wanted, PaletteModel(0).size(), screen), placed);
}

QTEST_APPLESS_MAIN(PaletteModelTest)
#include "tst_palettemodel.moc"
