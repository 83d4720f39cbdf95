// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fontpreload.h"

#include <fontconfig/fontconfig.h>

namespace app {

FontPreload::FontPreload()
    : m_thread([] { FcInit(); })
{
}

} // namespace app
