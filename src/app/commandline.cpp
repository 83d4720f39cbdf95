// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commandline.h"

#include <cerrno>
#include <cstring>

namespace app {

namespace {

constexpr const char HelpText[] =
    "Usage: bigtext [--help | --version]\n"
    "\n"
    "Show a short text in big letters on the desktop. bigtext opens one small\n"
    "window: type a text, pick a colour and press 确认 (confirm), and the text fills\n"
    "the window in large letters of that colour. Drag the grip in the bottom-right\n"
    "corner to resize the window; the letters follow its height. Esc closes the\n"
    "window and ends the program.\n"
    "\n"
    "Options:\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "bigtext takes no other options and ignores any other argument.\n";

// BIGTEXT_VERSION must expand to a string literal, since it is joined to its neighbours by literal
// concatenation at compile time.
constexpr const char VersionText[] = "bigtext " BIGTEXT_VERSION "\n";

} // namespace

std::optional<int> answerCommandLine(int argc, const char *const *argv, std::FILE *out, std::FILE *err)
{
    const char *answer = nullptr;
    // Scanning stops at the first answer found, at argc, or at a null entry, so `bigtext --version
    // --help` prints only the version.
    for (int i = 1; i < argc && argv[i] && !answer; ++i) {
        // After "--", no further argument is looked at, so `bigtext -- --help` starts the program.
        if (std::strcmp(argv[i], "--") == 0)
            break;
        if (std::strcmp(argv[i], "--help") == 0)
            answer = HelpText;
        else if (std::strcmp(argv[i], "--version") == 0)
            answer = VersionText;
    }
    if (!answer)
        return std::nullopt;

    // A full disk or a closed pipe must not pass for success.
    std::fputs(answer, out);
    // The flush brings out a write error still held in the buffer, and ferror catches one from
    // fputs itself; errno then describes the failed write.
    if (std::fflush(out) != 0 || std::ferror(out)) {
        std::fprintf(err, "bigtext: cannot write to standard output: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}

} // namespace app
