// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace e2e {

// Where the program's main window puts things, window-local, taken from its definition: each
// control's rectangle is its own left, top, width and height offset by those of its parents.
struct MainWindowPlaces {
    QSize size;    // 窗口 as it opens
    QRect panel;   // 分组框1, the input panel
    QRect caption; // 标签1, "字体颜色修改为："
    QRect editBox; // 编辑框1
    QRect button;  // 按钮1, 确认
    QRect picker;  // 颜色选择器1
    QSize gripSize; // 图片框1
    // A point of the bare surface, clear of the panel and the grip.
    QPoint bareSurface;

    // The grip in the bottom-right corner of a window of that size, where the size handler
    // keeps it.
    QRect gripAt(QSize windowSize) const;
    QRect grip() const { return gripAt(size); }
};

// The places of the program's main window.
const MainWindowPlaces &mainWindow();

// The colour picker's palette, window-local, as it opens below the picker: the centre of the
// cell of a colour (index 0 to 31, row by row, seven to a row; 9 is 蓝色, 12 红色) and of the
// custom entry "其它颜色...".
QPoint paletteCell(int index);
QPoint paletteCustomEntry();

// A control of the main window by its name (UTF-8), window-local; fails the test program when
// the definition has no such control.
QRect controlRect(const char *name);

// The grip picture the program carries, as it shows it on the given face colour (see
// expectedGrip() in pixels.h).
QImage expectedGripPicture(QRgb face);

} // namespace e2e
