// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "accessibletree.h"

#include "program.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace e2e {

// Runs the helper script with the test's own Python, giving it the process id, and turns each line
// it prints into a node. The result is nullopt when the script has not ended within 20 seconds,
// crashed, or exited with a non-zero code. A run that prints nothing usable gives an empty list,
// not nullopt.
std::optional<QList<AccessibleNode>> accessibleTree(qint64 pid, QProcessEnvironment environment)
{
    // The client asks the session bus for the accessibility bus, not the X root window.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
    QProcess reader;
    reader.setProcessEnvironment(environment);
    // Debian's own Python, which the python3-gi package serves.
    reader.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(BIGTEXT_ATSPI_TREE), QString::number(pid)});
    if (!reader.waitForFinished(20000) || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0) {
        // On a timeout or failure the script is killed and waited for, so it does not outlive this
        // call.
        reader.kill();
        reader.waitForFinished();
        return std::nullopt;
    }
    QList<AccessibleNode> nodes;
    for (const QByteArray &line : reader.readAllStandardOutput().split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        // A blank line, such as the one after the final newline, or any line that is not a JSON
        // object parses to an empty object and is skipped, as are lines reporting an error. A
        // missing key leaves its field empty.
        if (o.isEmpty() || o.contains(QStringLiteral("error")))
            continue;
        nodes.append({o[QStringLiteral("role")].toString(), o[QStringLiteral("name")].toString(),
                      o[QStringLiteral("text")].toString(), o[QStringLiteral("states")].toVariant().toStringList(),
                      o[QStringLiteral("labelledBy")].toVariant().toStringList()});
    }
    return nodes;
}

// Reads the whole tree anew on each try of waitUntil and keeps the first matching node of the
// first try that has one; nullopt if no try found one.
std::optional<AccessibleNode> findAccessible(qint64 pid, const QProcessEnvironment &environment,
                                             const std::function<bool(const AccessibleNode &)> &match, int timeoutMs)
{
    std::optional<AccessibleNode> found;
    waitUntil(
        [&] {
            if (const auto nodes = accessibleTree(pid, environment))
                for (const AccessibleNode &n : *nodes)
                    if (match(n)) {
                        found = n;
                        return true;
                    }
            return false;
        },
        timeoutMs);
    return found;
}

} // namespace e2e
