// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace e2e {

// One accessible object of a program as a screen reader finds it on the AT-SPI bus.
struct AccessibleNode {
    QString role;
    QString name;
    QString text;
    QStringList states;
    QStringList labelledBy; // the names of its labels
};

// The accessible objects of the process, read with libatspi (atspi_tree.py) on the accessibility
// bus that the session bus of the environment leads to; nothing while the program is not on it.
std::optional<QList<AccessibleNode>> accessibleTree(qint64 pid, QProcessEnvironment environment);

// The first of them that matches, waited for.
std::optional<AccessibleNode> findAccessible(qint64 pid, const QProcessEnvironment &environment,
                                             const std::function<bool(const AccessibleNode &)> &match, int timeoutMs);

} // namespace e2e
