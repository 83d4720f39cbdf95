// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Pieces shared by the kit's control widgets.

#include <QMouseEvent>

namespace kit {

// A surface that keeps every press it gets, so none travels on to the control beneath.
template <class Base> class PressKeeper : public Base {
public:
    using Base::Base;

protected:
    void mousePressEvent(QMouseEvent *e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent *e) override { e->accept(); }
    void mouseDoubleClickEvent(QMouseEvent *e) override { e->accept(); }
};

} // namespace kit
