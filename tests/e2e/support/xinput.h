// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "xconnection.h"

#include <QElapsedTimer>
#include <QPoint>
#include <QString>

#include <vector>

namespace e2e {

// Real input through the XTest extension: it reaches the program exactly as a user's would,
// through the X server and the window manager.
class XInput {
public:
    explicit XInput(const XConnection &x);
    ~XInput();
    XInput(const XInput &) = delete;
    XInput &operator=(const XInput &) = delete;

    bool isAvailable() const { return m_available; }

    // The time within which a second press is the second click of a double-click for the program
    // under test: Qt's default on Linux (QStyleHints::mouseDoubleClickInterval), as the tests'
    // desktops run no settings daemon that would set another; Windows' default for a Windows
    // program (GetDoubleClickTime), which Qt takes over there.
    static int doubleClickInterval();

    void movePointer(QPoint rootPosition);
    void pressButton(int button = 1);
    void releaseButton(int button = 1);
    // Moves there, then presses and releases with the modifiers held.
    void click(QPoint rootPosition, Qt::KeyboardModifiers modifiers = {}, int button = 1);

    // Waits until a press would not be the second click of a double-click: the interval has run
    // out since the last press this object sent. The time itself is the behaviour here.
    void waitUntilPressIsSingle();

    void holdModifiers(Qt::KeyboardModifiers modifiers);
    void releaseModifiers(Qt::KeyboardModifiers modifiers);
    // A key by its keysym name ("Escape", "Tab", "Return", "space", "a").
    void tapKey(const char *keysymName, Qt::KeyboardModifiers modifiers = {});
    // A key held down, and let go later, as a hand does: press and release sent together can
    // reach the program in one batch.
    void pressKey(const char *keysymName) { key(keysymName, true); }
    void releaseKey(const char *keysymName) { key(keysymName, false); }

    // Waits until no client holds the pointer grabbed: the window manager's interactive move or
    // resize, or the program's own, is over. Input sent earlier could still reach the grabber.
    bool waitUntilPointerFree(int timeoutMs = 3000);
    // Whether another client holds the keyboard grabbed now (the window manager during a drag).
    bool keyboardGrabbedElsewhere();

    // Gives each character of the text that no key types yet a spare key of its own, for as long
    // as the object lives, so that type() finds every key in place: a program that is slow to
    // read a change of the keyboard mapping could miss keys typed just after it. Add them before
    // the program starts. Returns false when there are not enough spare keys.
    bool addKeysFor(const QString &text);

    // Types any text, non-ASCII included, into the window that has the focus: each character
    // on its key, with Shift where the character is on the key's second level. A character that
    // no key types gets a spare key first, as addKeysFor() gives it, and the program that owns
    // the window has read the new mapping before the first key. False when a character cannot
    // be typed or that program does not answer.
    bool type(const QString &text);
    // The same through a connection of its own to DISPLAY's server.
    static bool typeText(const QString &text);

private:
    void key(const char *keysymName, bool down);
    void key(unsigned char keycode, bool down);
    // The window the keys go to: the focus window, or without one the top-level window under
    // the pointer.
    WindowId keyboardTarget() const;

    const XConnection &m_x;
    bool m_available = false;
    // Started once the server has stamped the last press with its time.
    QElapsedTimer m_lastPress;
    // Started once the server has stamped the last key release with its time.
    QElapsedTimer m_lastKeyRelease;
    std::vector<unsigned char> m_addedKeys;
};

// Why this X server cannot run the end-to-end tests (DISPLAY unset, no connection, no XTest where
// input is given, no window manager), or an empty string when it can.
QString endToEndProblem(const XConnection &x, const XInput *input = nullptr);

} // namespace e2e
