// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <thread>

namespace app {

// Reads the system's font configuration on a second thread while the toolkit connects to the
// display: on Linux it is the longest single step before the first frame and needs nothing of
// the toolkit. Where the toolkit asks the system for fonts as it goes (Windows), there is
// nothing to read ahead and the object does nothing.
class FontPreload {
public:
    FontPreload();
    ~FontPreload() { wait(); }
    FontPreload(const FontPreload &) = delete;
    FontPreload &operator=(const FontPreload &) = delete;

    // Returns once the configuration is read.
    void wait()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::thread m_thread;
};

} // namespace app
