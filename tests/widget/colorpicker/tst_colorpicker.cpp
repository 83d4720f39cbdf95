// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "testdefinitions.h"
#include "kit/builder.h"
#include "kit/controls.h"
#include "mainwindow/colorpicker/colordialog.h"
#include "mainwindow/colorpicker/colorpicker.h"
#include "mainwindow/colorpicker/palettepopup.h"
#include "mainwindow/colorpicker/pickerwidget.h"

#include <QApplication>
#include <QColorDialog>
#include <QDeadlineTimer>
#include <QDir>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <functional>

using namespace colorpicker;
using kit::ColorValue;
using kit::rgb;

namespace {

// Stands in for the user's configuration directory; holds custom colours of an earlier run that
// must not show up, and must stay exactly as it is.
QTemporaryDir *configHome = nullptr;
// Written into the configuration directory before the application starts; the dialog tests compare
// the file with it byte for byte.
const QByteArray earlierRun = "[Qt]\ncustomColors\\0=4294901760\ncustomColors\\1=4278255360\n";

QStringList configFiles()
{
    // Hidden entries are listed too, so any file Qt writes beside the configuration file shows up.
    return QDir(configHome->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

QByteArray configFile()
{
    // An unreadable or missing file gives an empty array, which then fails any comparison with
    // earlierRun.
    QFile f(configHome->filePath(QStringLiteral("QtProject.conf")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A window with the picker and a button beside it, the two things a click outside the open
// palette is most likely to land on.
kit::Definition fixture(kit::Handler colourChanged = {}, kit::Handler clicked = {})
{
    // The picker starts black and covers x 20 to 75, y 20 to 43 of the window; the button covers x
    // 100 to 179, y 20 to 49.
    kit::ControlDef picker = testsupport::control("picker", 1, "w", {20, 20, 56, 24}, kit::ColorPickerSettings{rgb(0, 0, 0)});
    picker.focusable = true;
    picker.on = {{kit::Event::ColorChanged, colourChanged}};
    kit::ControlDef button = testsupport::control("button", 2, "w", {100, 20, 80, 30}, kit::ButtonSettings{"确认"});
    button.focusable = true;
    button.on = {{kit::Event::Clicked, clicked}};
    // The window id 0x200 is the one init asks the Builder to load.
    return kit::Definition{{testsupport::window(0x200, {300, 120}, {picker, button})}};
}

const NamedColor &cell(int i) { return namedColors()[i]; }

} // namespace

// init builds a new window before every test function and every data row, so no state carries over
// except Qt's process-wide custom colours, which the dialog tests rely on.
class TestColorPicker : public QObject {
    Q_OBJECT

    kit::Definition m_def = fixture();
    std::unique_ptr<kit::Window> m_window;
    int m_changed = 0;
    int m_clicked = 0;

    kit::ColorPicker *handle() const { return m_window->get<kit::ColorPicker>("picker"); }
    // The widget comes from colorpicker::create, which init registers for the ColorPicker kind.
    PickerWidget *picker() const { return static_cast<PickerWidget *>(handle()->widget()); }
    QWidget *button() const { return m_window->find("button")->widget(); }
    QWindow *window() const { return m_window->widget()->windowHandle(); }
    // Converts a point in a child widget to top-level window coordinates, where the input is
    // injected.
    QPoint inWindow(QWidget *w, QPoint p) const { return w->mapTo(m_window->widget(), p); }

    // Input goes in at the window, as the window system delivers it, so that Qt's pop-up
    // routing is part of what is tested.
    void clickAt(QWidget *w, QPoint p) { QTest::mouseClick(window(), Qt::LeftButton, {}, inWindow(w, p)); }
    // The move comes first so the item under the pointer is hot before the click lands on it.
    void clickPalette(PalettePopup *palette, QPoint p)
    {
        QTest::mouseMove(palette->windowHandle(), p);
        QTest::mouseClick(palette->windowHandle(), Qt::LeftButton, {}, p);
    }

    // Opens with a click on the picker's centre; gives nullptr if no palette appeared or it was
    // never exposed, so callers only need to check the result.
    PalettePopup *open()
    {
        clickAt(picker(), picker()->rect().center());
        PalettePopup *palette = picker()->palette();
        if (palette && !QTest::qWaitForWindowExposed(palette))
            return nullptr;
        return palette;
    }

    // The dialog runs its own modal loop inside the click that asks for it; this acts on it once
    // it is up, and gives up after a while so that a fault cannot hang the test.
    void whenDialogShows(std::function<void(QColorDialog *)> act)
    {
        // The timer is parented to the test object and polls every 10 ms until the dialog is modal
        // and visible, or until 5000 ms have passed.
        auto *timer = new QTimer(this);
        // Held by a shared pointer because the lambda is copied into the connection and all copies
        // must see the same start time.
        auto deadline = std::make_shared<QDeadlineTimer>(5000);
        connect(timer, &QTimer::timeout, this, [timer, deadline, act] {
            auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
            if (dialog && dialog->isVisible()) {
                // The timer is stopped before act runs so that events processed during act cannot
                // fire it again; deleteLater is used because the timer is still inside its own
                // timeout signal.
                timer->deleteLater();
                timer->stop();
                act(dialog);
            } else if (deadline->hasExpired()) {
                timer->deleteLater();
                timer->stop();
            }
        });
        timer->start(10);
    }

    // Opens the palette, makes the custom entry hot and clicks it.
    void clickCustomEntry()
    {
        PalettePopup *palette = open();
        QVERIFY(palette);
        clickPalette(palette, palette->model().customRect().center());
    }

private Q_SLOTS:
    void init()
    {
        m_changed = 0;
        m_clicked = 0;
        m_def = fixture([this](kit::Control &, kit::Press) { ++m_changed; },
                        [this](kit::Control &, kit::Press) { ++m_clicked; });
        // Registering colorpicker::create is what lets the Builder make a control of the
        // ColorPicker kind.
        kit::LoadResult r = kit::Builder(m_def, {{kit::Kind::ColorPicker, colorpicker::create}}).load(0x200);
        QVERIFY2(r.window, r.detail.c_str());
        m_window = std::move(r.window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window->widget()));
        // The window must be active before any key click, because keys are sent to the window and
        // reach the focused widget from there.
        m_window->widget()->activateWindow();
        QTRY_VERIFY(m_window->widget()->isActiveWindow());
    }

    void cleanup()
    {
        // Hides any tooltip left by cellTooltips so it cannot show in the next test.
        QToolTip::hideText();
        m_window.reset();
        // Destroying the window must take down an open palette too; the next init starts only once
        // no pop-up remains.
        QTRY_VERIFY(!QApplication::activePopupWidget());
    }

    void startsBlackAndFocused()
    {
        QCOMPARE(handle()->color(), rgb(0, 0, 0));
        QTRY_VERIFY(picker()->hasFocus());
        QVERIFY(!picker()->isOpen());
    }

    // Focus is moved to the button first, so the press itself must be what gives the picker focus.
    void opensOnReleaseOnly()
    {
        button()->setFocus();
        QWindow *w = window();
        const QPoint at = inWindow(picker(), picker()->rect().center());

        // A press only pushes the arrow; the palette opens on the matching release.
        QTest::mousePress(w, Qt::LeftButton, {}, at);
        QVERIFY(!picker()->isOpen());
        QVERIFY(picker()->isArrowPushed());
        QVERIFY(picker()->hasFocus()); // a click takes the keyboard focus

        QTest::mouseRelease(w, Qt::LeftButton, {}, at);
        QVERIFY(picker()->isOpen());
        PalettePopup *palette = picker()->palette();
        QVERIFY(palette);
        QVERIFY(QTest::qWaitForWindowExposed(palette));
        QCOMPARE(QApplication::activePopupWidget(), palette);
        QVERIFY(picker()->isArrowPushed());
        // The release that opened it is not a click in it.
        QTest::qWait(20);
        QVERIFY(palette->isVisible());
        QCOMPARE(palette->model().hot(), NoItem);
    }

    // The combo-box keys open the palette as a click does; other keys, Space among them, do not.
    void keysOnThePicker_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("opens");
        QTest::newRow("alt+down") << int(Qt::Key_Down) << int(Qt::AltModifier) << true;
        QTest::newRow("alt+up") << int(Qt::Key_Up) << int(Qt::AltModifier) << true;
        QTest::newRow("f4") << int(Qt::Key_F4) << int(Qt::NoModifier) << true;
        QTest::newRow("space") << int(Qt::Key_Space) << int(Qt::NoModifier) << false;
        QTest::newRow("return") << int(Qt::Key_Return) << int(Qt::NoModifier) << false;
        QTest::newRow("down") << int(Qt::Key_Down) << int(Qt::NoModifier) << false;
        QTest::newRow("ctrl+down") << int(Qt::Key_Down) << int(Qt::ControlModifier) << false;
        QTest::newRow("alt+f4") << int(Qt::Key_F4) << int(Qt::AltModifier) << false;
    }

    void keysOnThePicker()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, opens);
        // Setting the colour to cell 12 makes the selected index checkable once the palette is
        // open.
        handle()->setColor(cell(12).value);
        QTRY_VERIFY(picker()->hasFocus());
        QTest::keyClick(window(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        if (!opens) {
            QTest::qWait(20);
            QVERIFY(!picker()->isOpen());
            QVERIFY(!QApplication::activePopupWidget());
            QVERIFY(m_window->exists());
            return;
        }
        QVERIFY(picker()->isOpen());
        PalettePopup *palette = picker()->palette();
        QVERIFY(palette);
        QTRY_COMPARE(QApplication::activePopupWidget(), palette);
        // The palette's top-left lies at the picker's bottom-left in global coordinates.
        QCOMPARE(palette->pos(), picker()->mapToGlobal(QPoint(0, picker()->height())));
        QCOMPARE(palette->model().selected(), 12);
        QCOMPARE(palette->model().hot(), NoItem);
        // From here on it is the palette as a click opens it: the first arrow lands on the
        // selected cell, the next moves on, Enter picks.
        QTest::keyClick(palette, Qt::Key_Right);
        QTest::keyClick(palette, Qt::Key_Right);
        QTest::keyClick(palette, Qt::Key_Return);
        QTRY_VERIFY(!picker()->isOpen());
        QCOMPARE(handle()->color(), cell(13).value);
        QVERIFY(picker()->hasFocus());
    }

    void releaseOutsideThePickerDoesNotOpen()
    {
        QWindow *w = window();
        QTest::mousePress(w, Qt::LeftButton, {}, inWindow(picker(), picker()->rect().center()));
        // Dragging off the picker while the button is held releases the pushed arrow.
        QTest::mouseMove(w, inWindow(picker(), QPoint(-10, 40)));
        QVERIFY(!picker()->isArrowPushed());
        QTest::mouseRelease(w, Qt::LeftButton, {}, inWindow(picker(), QPoint(-10, 40)));
        QVERIFY(!picker()->isOpen());
        QVERIFY(!QApplication::activePopupWidget());
    }

    void opensBelowThePicker()
    {
        handle()->setColor(cell(17).value);
        PalettePopup *palette = open();
        QVERIFY(palette);
        QCOMPARE(palette->pos(), picker()->mapToGlobal(QPoint(0, picker()->height())));
        QCOMPARE(palette->size(), palette->model().size());
        QCOMPARE(palette->model().selected(), 17);
        QCOMPARE(palette->model().hot(), NoItem);
        // opening() keeps the colour the palette was opened with, here cell 17's.
        QCOMPARE(palette->model().opening(), cell(17).value);
    }

    void stayOnScreen_data()
    {
        QTest::addColumn<QPoint>("pickerAt"); // wanted top-left of the picker, from the screen's bottom-right
        QTest::addColumn<bool>("movedLeft");
        QTest::addColumn<bool>("movedUp");
        QTest::newRow("room enough") << QPoint(-400, -400) << false << false;
        QTest::newRow("right edge") << QPoint(-70, -400) << true << false;
        QTest::newRow("bottom edge") << QPoint(-400, -60) << false << true;
        QTest::newRow("bottom-right corner") << QPoint(-60, -40) << true << true;
    }

    void stayOnScreen()
    {
        QFETCH(QPoint, pickerAt);
        QFETCH(bool, movedLeft);
        QFETCH(bool, movedUp);

        const QRect screen = m_window->widget()->screen()->geometry();
        // bottomRight() plus (1, 1) is the first point past the screen. For "right edge" the
        // picker's left is 70 px inside the right edge, so a palette wider than 70 px cannot sit
        // there whole.
        const QPoint pickerTopLeft = screen.bottomRight() + QPoint(1, 1) + pickerAt;
        // Subtracting the picker's position in the window puts the picker itself at the wanted
        // point; the QTRY waits for the window system to carry out the move.
        m_window->widget()->move(pickerTopLeft - picker()->pos());
        QTRY_COMPARE(picker()->mapToGlobal(QPoint(0, 0)), pickerTopLeft);

        PalettePopup *palette = open();
        QVERIFY(palette);
        // The frame geometry is checked, so the whole palette, frame included, must lie on the
        // screen.
        const QRect g = palette->frameGeometry();
        const QPoint wanted = picker()->mapToGlobal(QPoint(0, picker()->height()));
        QVERIFY2(screen.contains(g), qPrintable(QStringLiteral("palette at %1,%2").arg(g.x()).arg(g.y())));
        if (movedLeft)
            QCOMPARE(g.right(), screen.right());
        else
            QCOMPARE(g.left(), wanted.x());
        if (movedUp)
            QCOMPARE(g.bottom(), screen.bottom());
        else
            QCOMPARE(g.top(), wanted.y());
    }

    void clickInside_data()
    {
        QTest::addColumn<ColorValue>("opening");
        QTest::addColumn<QString>("where"); // a cell index, "separator" or "margin"
        QTest::addColumn<ColorValue>("expected");
        QTest::newRow("first cell") << rgb(0, 0, 128) << "0" << cell(0).value;
        QTest::newRow("last cell") << rgb(0, 0, 0) << "31" << cell(31).value;
        QTest::newRow("same cell as opened with") << cell(9).value << "9" << cell(9).value;
        // rgb(1, 2, 3) is no palette cell, so the palette opens on a colour outside the grid.
        QTest::newRow("a custom colour, then a cell") << rgb(1, 2, 3) << "23" << cell(23).value;
        QTest::newRow("separator keeps the colour") << rgb(1, 2, 3) << "separator" << rgb(1, 2, 3);
        QTest::newRow("empty end of the grid") << cell(4).value << "margin" << cell(4).value;
    }

    void clickInside()
    {
        QFETCH(ColorValue, opening);
        QFETCH(QString, where);
        QFETCH(ColorValue, expected);

        handle()->setColor(opening);
        PalettePopup *palette = open();
        QVERIFY(palette);
        const PaletteModel &m = palette->model();
        const QPoint at = where == u"separator" ? m.separatorRect().center()
            : where == u"margin"                ? m.cellRect(31).center() + QPoint(2 * CellSize, 0)
                                                : m.cellRect(where.toInt()).center();
        clickPalette(palette, at);

        QTRY_VERIFY(!picker()->isOpen());
        QCOMPARE(handle()->color(), expected);
        // Exactly one change event is expected in every row, even where the colour stays the same:
        // the same cell, the separator, the grid's empty end.
        QCOMPARE(m_changed, 1);
        QVERIFY(!picker()->isArrowPushed());
        // The swatch shows the new colour.
        const QImage shown = picker()->grab().toImage();
        // The grab renders the picker afresh, so the swatch's centre pixel shows the colour it now
        // paints.
        QCOMPARE(shown.pixelColor(picker()->swatchRect().center()), kit::toQColor(expected));
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QTRY_VERIFY(picker()->hasFocus());
    }

    void clickOutsideOnlyCancels_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("hoverFirst");
        QTest::newRow("on the button") << "button" << false;
        QTest::newRow("on the button after hovering a cell") << "button" << true;
        QTest::newRow("on the picker") << "picker" << false;
        QTest::newRow("on the picker after hovering a cell") << "picker" << true;
        // (250, 100) in window coordinates is below and beside both the picker and the button.
        QTest::newRow("on the window") << "window" << true;
    }

    void clickOutsideOnlyCancels()
    {
        QFETCH(QString, target);
        QFETCH(bool, hoverFirst);

        handle()->setColor(cell(12).value);
        PalettePopup *palette = open();
        QVERIFY(palette);
        if (hoverFirst) {
            // Hovering makes cell 3 pending, so the test also checks that cancelling discards a
            // pending colour.
            QTest::mouseMove(palette->windowHandle(), palette->model().cellRect(3).center());
            QCOMPARE(palette->model().pending(), cell(3).value);
        }
        QWidget *on = target == u"button" ? button() : target == u"picker" ? picker() : m_window->widget();
        const QPoint at = target == u"window" ? QPoint(250, 100) : on->rect().center();
        // The click enters through the main window while the palette is the active pop-up, so Qt
        // routes it to the palette first.
        clickAt(on, at);

        QTRY_VERIFY(!QApplication::activePopupWidget());
        QTest::qWait(50); // room for a replayed press to arrive
        QVERIFY(!picker()->isOpen());
        QCOMPARE(handle()->color(), cell(12).value);
        // The outside click must not also reach its target: neither the colour handler nor the
        // button's handler may run.
        QCOMPARE(m_changed, 0);
        QCOMPARE(m_clicked, 0);

        // The next click is an ordinary one again.
        clickAt(on, at);
        if (target == u"button")
            QTRY_COMPARE(m_clicked, 1);
        else if (target == u"picker")
            QTRY_VERIFY(picker()->isOpen());
    }

    void pressInsideReleaseOutsideCancels()
    {
        PalettePopup *palette = open();
        QVERIFY(palette);
        QWindow *w = palette->windowHandle();
        QTest::mouseMove(w, palette->model().cellRect(5).center());
        QTest::mousePress(w, Qt::LeftButton, {}, palette->model().cellRect(5).center());
        QTest::mouseMove(w, QPoint(palette->width() + 20, 10));
        // The release lands 20 px right of the palette's edge after pressing on cell 5, so the
        // colour stays the black that init set.
        QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(palette->width() + 20, 10));
        QTRY_VERIFY(!picker()->isOpen());
        QCOMPARE(handle()->color(), rgb(0, 0, 0));
        QCOMPARE(m_changed, 0);
    }

    void escCancelsAndStaysInThePalette()
    {
        handle()->setColor(cell(20).value);
        PalettePopup *palette = open();
        QVERIFY(palette);
        // Keys go to the main window yet reach the palette, because the open pop-up takes the
        // keyboard. Starting from the selected cell 20, the first Right lands on 20 and the second
        // moves to 21.
        QTest::keyClick(window(), Qt::Key_Right);
        QTest::keyClick(window(), Qt::Key_Right);
        QCOMPARE(palette->model().hot(), 21);
        QTest::keyClick(window(), Qt::Key_Escape);

        QTRY_VERIFY(!picker()->isOpen());
        QCOMPARE(handle()->color(), cell(20).value);
        QCOMPARE(m_changed, 0);
        QTest::qWait(20);
        QVERIFY(m_window->exists());
        QVERIFY(m_window->widget()->isVisible());

        // With the palette closed, Esc is the window's again.
        QTRY_VERIFY(picker()->hasFocus());
        // Escape now closes the whole window.
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_VERIFY(!m_window->exists());
    }

    // With nothing hot, an OK key right after opening picks the opening colour, even one outside
    // the palette such as rgb(1, 2, 3), and still reports a change.
    void okKeyRightAfterOpening_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<ColorValue>("opening");
        QTest::newRow("return, black") << int(Qt::Key_Return) << rgb(0, 0, 0);
        QTest::newRow("enter, palette colour") << int(Qt::Key_Enter) << cell(26).value;
        QTest::newRow("space, custom colour") << int(Qt::Key_Space) << rgb(1, 2, 3);
    }

    void okKeyRightAfterOpening()
    {
        QFETCH(int, key);
        QFETCH(ColorValue, opening);
        handle()->setColor(opening);
        QVERIFY(open());
        QTest::keyClick(window(), Qt::Key(key));
        QTRY_VERIFY(!picker()->isOpen());
        QCOMPARE(handle()->color(), opening);
        QCOMPARE(m_changed, 1);
        QCOMPARE(m_clicked, 0);
    }

    void arrowsThenEnter()
    {
        handle()->setColor(cell(2).value);
        PalettePopup *palette = open();
        QVERIFY(palette);
        // The first Down only lands on the selected cell 2, as in keysOnThePicker; the next two
        // keys take the hot item to 8.
        for (Qt::Key k : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Left})
            QTest::keyClick(window(), k);
        QCOMPARE(palette->model().hot(), 8);
        // The picker's swatch keeps the opening colour while the palette is open.
        QCOMPARE(handle()->color(), cell(2).value);
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_VERIFY(!picker()->isOpen());
        QCOMPARE(handle()->color(), cell(8).value);
    }

    void cellTooltips_data()
    {
        QTest::addColumn<int>("item");
        QTest::newRow("first") << 0;
        QTest::newRow("藏蓝") << 17;
        QTest::newRow("last") << 31;
        QTest::newRow("custom entry: none") << CustomItem;
        QTest::newRow("margin: none") << NoItem;
    }

    void cellTooltips()
    {
        QFETCH(int, item);
        PalettePopup *palette = open();
        QVERIFY(palette);
        // For NoItem, the point (1, 1) near the palette's corner is used, where no item lies.
        const QPoint at = item == NoItem ? QPoint(1, 1) : palette->model().itemRect(item).center();
        // The help event is sent directly, so the test does not wait for a hover delay.
        QHelpEvent help(QEvent::ToolTip, at, palette->mapToGlobal(at));
        QApplication::sendEvent(palette, &help);
        // Only indices from 0 to CellCount - 1 are palette cells with a name; the custom entry and
        // the margin must show no tooltip.
        if (item >= 0 && item < CellCount) {
            QTRY_VERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), QString::fromUtf8(cell(item).name));
        } else {
            QTest::qWait(20);
            QVERIFY(!QToolTip::isVisible());
        }
    }

    void losingTheActivationCancels()
    {
        PalettePopup *palette = open();
        QVERIFY(palette);
        QTest::keyClick(window(), Qt::Key_Down);
        // Announcing that the application has become inactive must close the palette without
        // picking, even with a cell made hot by Down.
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
        QTRY_VERIFY(!picker()->isOpen());
        QCOMPARE(handle()->color(), rgb(0, 0, 0));
        QCOMPARE(m_changed, 0);
    }

    void closedLook()
    {
        // Pushed arrow while the button is held and while the palette is open.
        const QImage up = picker()->grab(picker()->arrowRect()).toImage();
        QTest::mousePress(window(), Qt::LeftButton, {}, inWindow(picker(), picker()->rect().center()));
        QVERIFY(picker()->grab(picker()->arrowRect()).toImage() != up);
        QTest::mouseRelease(window(), Qt::LeftButton, {}, inWindow(picker(), picker()->rect().center()));
        QVERIFY(picker()->isOpen());
        QVERIFY(picker()->grab(picker()->arrowRect()).toImage() != up);
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_VERIFY(!picker()->isOpen());
        QTRY_VERIFY(picker()->hasFocus());
        QCOMPARE(picker()->grab(picker()->arrowRect()).toImage(), up);

        // A focus rectangle inside the swatch, seen against the colour.
        handle()->setColor(rgb(255, 255, 0));
        const QRect swatch = picker()->swatchRect();
        const QImage focused = picker()->grab(swatch).toImage();
        button()->setFocus();
        QTRY_VERIFY(!picker()->hasFocus());
        const QImage unfocused = picker()->grab(swatch).toImage();
        QVERIFY(focused != unfocused);
        QCOMPARE(unfocused.pixelColor(unfocused.rect().center()), QColor(255, 255, 0));
        // Pixel (0, 0) of the swatch rectangle is the outline, not the colour.
        QCOMPARE(unfocused.pixelColor(0, 0), QColor(Qt::black)); // the outline

        // Disabled: the outline takes the face colour.
        picker()->setEnabled(false);
        const QImage disabled = picker()->grab(swatch).toImage();
        QCOMPARE(disabled.pixelColor(0, 0), kit::faceColor());
    }

    // The dialog tests come after the rest: the first of them is the run's first dialog.
    void dialogCustomColoursAreTheRunsOwn()
    {
        // The remaining dialog tests skip in the same way when the system's own dialog is used.
        if (!colorpicker::usesQtColorDialog())
            QSKIP("the system's colour dialog, which the end-to-end tests under Wine drive");
        // Before the first dialog, the earlier run's file is still exactly as main wrote it.
        QVERIFY(configFile() == earlierRun);
        QList<QColor> customAtFirst;
        // act runs inside the click below, while the dialog's modal loop is running, so the locals
        // captured by reference are still alive.
        whenDialogShows([&](QColorDialog *d) {
            for (int i = 0; i < QColorDialog::customCount(); ++i)
                customAtFirst << QColorDialog::customColor(i);
            QColorDialog::setCustomColor(0, QColor(10, 20, 30)); // as "Add to Custom Colors" does
            d->setCurrentColor(QColor(10, 20, 30));
            d->accept();
        });
        clickCustomEntry();
        QTRY_VERIFY(!picker()->isOpen());
        // All 16 custom slots start white, so none of the earlier run's values were read from the
        // file.
        QCOMPARE(customAtFirst.size(), 16);
        for (const QColor &c : customAtFirst)
            QCOMPARE(c, QColor(Qt::white));

        // Kept for the rest of the run.
        QColor customLater;
        whenDialogShows([&](QColorDialog *d) {
            // Slot 0 still holds what the first dialog set, so custom colours persist between
            // dialogs within one run.
            customLater = QColorDialog::customColor(0);
            d->reject();
        });
        clickCustomEntry();
        QTRY_VERIFY(!picker()->isOpen());
        QCOMPARE(customLater, QColor(10, 20, 30));

        // And written nowhere.
        QCOMPARE(configFiles(), QStringList{QStringLiteral("QtProject.conf")});
        QVERIFY(configFile() == earlierRun);
    }

    void dialogChoosesAColour()
    {
        if (!colorpicker::usesQtColorDialog())
            QSKIP("the system's colour dialog, which the end-to-end tests under Wine drive");
        handle()->setColor(cell(14).value);
        bool paletteShown = false;
        bool paletteGrabs = true;
        QColor preselected;
        whenDialogShows([&](QColorDialog *d) {
            PalettePopup *palette = picker()->palette();
            // While the dialog is up, the palette stays on screen but is no longer the active
            // pop-up.
            paletteShown = palette && palette->isVisible();
            paletteGrabs = QApplication::activePopupWidget() != nullptr;
            preselected = d->currentColor();
            // The window beneath takes no input meanwhile.
            clickAt(button(), button()->rect().center());
            d->setCurrentColor(QColor(1, 2, 3));
            d->accept();
        });
        clickCustomEntry();
        QTRY_VERIFY(!picker()->isOpen());
        QVERIFY(paletteShown);
        QVERIFY(!paletteGrabs);
        QCOMPARE(preselected, kit::toQColor(cell(14).value));
        QCOMPARE(m_clicked, 0);
        QCOMPARE(handle()->color(), rgb(1, 2, 3));
        QCOMPARE(m_changed, 1);
        QCOMPARE(picker()->grab().toImage().pixelColor(picker()->swatchRect().center()), QColor(1, 2, 3));
        QVERIFY(!QApplication::activeModalWidget());

        // A colour outside the palette: next time the custom entry is the selected item.
        PalettePopup *palette = open();
        QVERIFY(palette);
        // rgb(1, 2, 3) matches no cell, so on reopening the custom entry is selected.
        QCOMPARE(palette->model().selected(), CustomItem);
    }

    void dialogCancelledKeepsTheColour_data()
    {
        QTest::addColumn<ColorValue>("opening");
        QTest::newRow("black") << rgb(0, 0, 0);
        QTest::newRow("custom colour") << rgb(1, 2, 3);
    }

    void dialogCancelledKeepsTheColour()
    {
        if (!colorpicker::usesQtColorDialog())
            QSKIP("the system's colour dialog, which the end-to-end tests under Wine drive");
        QFETCH(ColorValue, opening);
        handle()->setColor(opening);
        QColor preselected;
        whenDialogShows([&](QColorDialog *d) {
            preselected = d->currentColor();
            d->setCurrentColor(QColor(200, 100, 50));
            d->reject();
        });
        clickCustomEntry();
        QTRY_VERIFY(!picker()->isOpen());
        QCOMPARE(handle()->color(), opening);
        QCOMPARE(m_changed, 0);
        // Black is not preselected: the dialog starts from its own default.
        QCOMPARE(preselected == QColor(Qt::black), false);
        if (opening != rgb(0, 0, 0))
            QCOMPARE(preselected, kit::toQColor(opening));
    }

    void activationLossDuringTheDialogDoesNotCancel()
    {
        if (!colorpicker::usesQtColorDialog())
            QSKIP("the system's colour dialog, which the end-to-end tests under Wine drive");
        whenDialogShows([&](QColorDialog *d) {
            // The application turns inactive while the dialog is up; the chosen colour must still
            // be applied.
            Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
            d->setCurrentColor(QColor(7, 8, 9));
            d->accept();
        });
        clickCustomEntry();
        QTRY_VERIFY(!picker()->isOpen());
        QCOMPARE(handle()->color(), rgb(7, 8, 9));
    }

    void closingTheWindowWithThePaletteOpen()
    {
        QVERIFY(open());
        m_window->close();
        // Closing with the palette open must remove both the window and the pop-up.
        QTRY_VERIFY(!m_window->exists());
        QTRY_VERIFY(!QApplication::activePopupWidget());
    }
};

int main(int argc, char **argv)
{
    // The directory is destroyed at the end of main, after every test has run.
    QTemporaryDir dir;
    configHome = &dir;
    {
        QFile f(dir.filePath(QStringLiteral("QtProject.conf")));
        // Exits with 1 before any test runs if the earlier run's file cannot be written in full.
        if (!f.open(QIODevice::WriteOnly) || f.write(earlierRun) != earlierRun.size())
            return 1;
    }
    // Set before the QApplication is built, so Qt's user settings, where QColorDialog keeps its
    // custom colours, resolve to the temporary directory instead of the real configuration.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
    QApplication app(argc, argv);
    TestColorPicker test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_colorpicker.moc"
