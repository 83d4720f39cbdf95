// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mainwindowplaces.h"

#include "pixels.h"

#include "mainwindow/maindefinition.h"
#include "resources/resources.h"

#include <QtGlobal>

#include <string_view>

namespace e2e {

namespace {

// Looks the main window up by its id in the program's definition; a definition without it ends the
// test program, so callers always get a reference.
const kit::WindowDef &mainWindowDef()
{
    const kit::WindowDef *w = kit::findWindow(mainwindow::definition(), mainwindow::WindowId);
    if (!w)
        qFatal("the definition has no main window");
    return *w;
}

// A linear search of the main window's controls by name, where the first match wins; no match ends
// the test program, so a reference always comes back.
const kit::ControlDef &controlDef(std::string_view name)
{
    for (const kit::ControlDef &c : mainWindowDef().controls)
        if (c.name == name)
            return c;
    qFatal("the main window's definition has no control %.*s", int(name.size()), name.data());
}

} // namespace

QRect controlRect(const char *name)
{
    const kit::WindowDef &window = mainWindowDef();
    const kit::ControlDef &control = controlDef(name);
    QRect r(control.left, control.top, control.width, control.height);
    // Climbs the chain of parent names until it reaches the window's own name, adding each
    // parent's left and top. A control at (10, 20) in a panel at (8, 40) whose parent is the
    // window comes out at (18, 60).
    for (std::string_view parent = control.parent; parent != window.name;) {
        const kit::ControlDef &p = controlDef(parent);
        r.translate(p.left, p.top);
        parent = p.parent;
    }
    return r;
}

QRect MainWindowPlaces::gripAt(QSize windowSize) const
{
    // The grip keeps its size and hugs the bottom-right corner: a 400 x 300 window with a 16 x 16
    // grip gives a top-left of (384, 284).
    return {QPoint(windowSize.width() - gripSize.width(), windowSize.height() - gripSize.height()), gripSize};
}

const MainWindowPlaces &mainWindow()
{
    // The static is built once, on the first call, and every later call returns the same places.
    static const MainWindowPlaces places = [] {
        const kit::WindowDef &window = mainWindowDef();
        MainWindowPlaces p;
        p.size = QSize(window.width, window.height);
        p.panel = controlRect("分组框1");
        p.caption = controlRect("标签1");
        p.editBox = controlRect("编辑框1");
        p.button = controlRect("按钮1");
        p.picker = controlRect("颜色选择器1");
        p.gripSize = controlRect("图片框1").size();
        p.bareSurface = QPoint(4, 4);
        // Checked only against the start size's grip and the panel, since the point is read from
        // screenshots of the window as it opens.
        if (p.panel.contains(p.bareSurface) || p.grip().contains(p.bareSurface))
            qFatal("the bare surface point lies on a control");
        return p;
    }();
    return places;
}

QImage expectedGripPicture(QRgb face)
{
    const auto picture = resources::gripPicture();
    QImage png;
    // Bytes that do not decode leave png null; expectedGrip then finds its size is not 32 x 32 and
    // returns a null image.
    png.loadFromData(picture.data(), int(picture.size()), "PNG");
    return expectedGrip(png, face);
}

// The palette opens with its top-left at the picker's bottom-left. A cell of 18 pixels at row r,
// column c lies 6 pixels (frame and margin) in; the custom entry spans the grid's width below
// it, past the separator.
namespace {
QPoint paletteTopLeft()
{
    // QRect::bottom() is the last row inside the rectangle, so one more gives the first row below
    // the picker.
    return {mainWindow().picker.left(), mainWindow().picker.bottom() + 1};
}
} // namespace

QPoint paletteCell(int index)
{
    // The +9 is half a cell, which gives the cell's centre. Index 9 is column 2, row 1: (6 + 36 +
    // 9, 6 + 18 + 9) = (51, 33) from the palette's top-left.
    return paletteTopLeft() + QPoint(6 + (index % 7) * 18 + 9, 6 + (index / 7) * 18 + 9);
}

QPoint paletteCustomEntry()
{
    // x is the middle of the seven-cell grid, 6 + 63 = 69; y skips five rows of cells (90) and a
    // further 16 below them, 6 + 90 + 16 = 112.
    return paletteTopLeft() + QPoint(6 + 7 * 18 / 2, 6 + 5 * 18 + 8 + 8);
}

} // namespace e2e
