// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windowsystem.h"

#include <QWidget>
#include <QWindow>

namespace kit {

bool WindowSystem::startSystemDrag(QWidget *topLevel, DragKind kind, QPoint)
{
    QWindow *handle = topLevel->windowHandle();
    // Without a native window there is nothing to hand over; the press position is unused here.
    if (!handle)
        return false;
    return kind == DragKind::Move ? handle->startSystemMove() : handle->startSystemResize(Qt::BottomEdge | Qt::RightEdge);
}

// By default no watch is set up, so onDestroyed is never called.
void WindowSystem::watchForeignDestroy(QWidget *, std::function<void()>) {}

} // namespace kit
