// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The fatal error report: the error box, then the end of the process. The kit's faults reach it
// through kit::runtimeError, whose reporter start-up sets to reportRuntimeError.

#include <QString>

#include <cstdint>
#include <memory>
#include <string>

class QMessageBox;

namespace app {

// "运行时出错!" and, where present, the code and the message, one per paragraph.
QString runtimeErrorText(std::int32_t code, const std::string &message);

// The error box: no owner, caption "错误", the error icon and one OK button.
std::unique_ptr<QMessageBox> runtimeErrorBox(std::int32_t code, const std::string &message);

// Closes the event gate for good, so that no handler runs again, shows the error box, and when
// the box is closed ends the process with exit status -1 without running the clean-up routines.
[[noreturn]] void reportRuntimeError(std::int32_t code, const std::string &message);

} // namespace app
