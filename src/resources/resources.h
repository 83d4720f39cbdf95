// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QResource>

#include <cstddef>
#include <span>

namespace resources {

// The size grip picture: a 32 x 32 RGBA PNG, exactly as shipped. The bytes are stored
// uncompressed in the program's resources and live as long as the program.
inline std::span<const unsigned char> gripPicture()
{
    const QResource grip(QStringLiteral(":/bigtext/grip.png"));
    return {grip.data(), std::size_t(grip.size())};
}

} // namespace resources
