// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the kit asks of the window system beneath Qt, where Qt has no call for it: the questions a
// window drag and a window ask. There is one answer per window system (X11, Wayland, Windows),
// each in a file of its own, and a plain one for a platform without a window system of its own
// (Qt's offscreen platform): the one in use is picked once, from the platform Qt runs on.

#include <QPoint>

#include <functional>

class QWidget;

namespace kit {

enum class DragKind { Move, ResizeBottomRight };

class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // The window system the program runs on; valid while the application object lives.
    static WindowSystem &current();

    // Whether the left button is still down at this moment as the window system sees it, past
    // any press or release still queued for the program. Where that cannot be asked, it is
    // taken to be down.
    virtual bool leftButtonStillDown() const { return true; }

    // Hands a move, or a resize from the bottom-right corner, of the top-level widget to the
    // window system, driven by the left press in progress, which went down at pressPosition
    // (global). Returns false when nobody takes it over: no window manager runs, or the
    // platform refuses. Returns when the window system has taken the drag over, or, where it runs
    // the drag in a loop of its own (Windows), when the drag has ended.
    virtual bool startSystemDrag(QWidget *topLevel, DragKind kind, QPoint pressPosition);

    // Whether the program can place its own window, and so make it follow the pointer where
    // the window system takes no drag. A Wayland client cannot.
    virtual bool canPlaceWindow() const { return true; }

    // Calls onDestroyed, for as long as the top-level widget lives, once another client destroys
    // its native window. Qt takes no notice of that by itself.
    virtual void watchForeignDestroy(QWidget *topLevel, std::function<void()> onDestroyed);
};

} // namespace kit
