// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "xinput.h"

#include "program.h"

#include "barrier.h"

#include <QTest>
#include <QThread>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

namespace e2e {

namespace {

// The keysym of a character, as X11 defines it.
KeySym keysymOf(char32_t c)
{
    if (c == U'\n')
        return XK_Return;
    if (c == U'\t')
        return XK_Tab;
    return c < 0x100 ? KeySym(c) : KeySym(0x01000000 | c);
}

} // namespace

XInput::XInput(const XConnection &x)
    : m_x(x)
{
    int event = 0, error = 0, major = 0, minor = 0;
    m_available = x.isOpen() && XTestQueryExtension(x.display(), &event, &error, &major, &minor);
}

XInput::~XInput()
{
    if (m_addedKeys.empty())
        return;
    KeySym none[2] = {NoSymbol, NoSymbol};
    for (unsigned char code : m_addedKeys)
        XChangeKeyboardMapping(m_x.display(), code, 2, none, 1);
    m_x.sync();
}

bool XInput::addKeysFor(const QString &text)
{
    Display *d = m_x.display();
    int min = 0, max = 0;
    XDisplayKeycodes(d, &min, &max);
    int perCode = 0;
    KeySym *map = XGetKeyboardMapping(d, KeyCode(min), max - min + 1, &perCode);
    if (!map)
        return false;
    std::vector<int> spare;
    for (int code = max; code >= min; --code) {
        bool empty = true;
        for (int i = 0; i < perCode; ++i)
            empty = empty && map[(code - min) * perCode + i] == NoSymbol;
        if (empty)
            spare.push_back(code);
    }
    XFree(map);

    for (const char32_t c : text.toUcs4()) {
        const KeySym sym = keysymOf(c);
        if (XKeysymToKeycode(d, sym) != 0)
            continue;
        if (spare.empty())
            return false;
        const int code = spare.back();
        spare.pop_back();
        KeySym both[2] = {sym, sym};
        XChangeKeyboardMapping(d, code, 2, both, 1);
        m_addedKeys.push_back((unsigned char)code);
        m_x.sync();
    }
    return true;
}

void XInput::movePointer(QPoint rootPosition)
{
    XTestFakeMotionEvent(m_x.display(), DefaultScreen(m_x.display()), rootPosition.x(), rootPosition.y(), CurrentTime);
    m_x.sync();
}

void XInput::pressButton(int button)
{
    XTestFakeButtonEvent(m_x.display(), unsigned(button), True, CurrentTime);
    m_x.sync();
    m_lastPress.start();
}

int XInput::doubleClickInterval()
{
    static const int interval = Program::builtProgram().endsWith(QLatin1String(".exe")) ? 500 : 400;
    return interval;
}

void XInput::waitUntilPressIsSingle()
{
    // The server's clock and this one run alike; its stamp on the last press is no later than
    // the timer's start, so the interval is over on the server's clock too (with a margin for
    // the milliseconds both round down).
    while (m_lastPress.isValid() && !m_lastPress.hasExpired(doubleClickInterval() + 10))
        QTest::qWait(5);
}

void XInput::releaseButton(int button)
{
    XTestFakeButtonEvent(m_x.display(), unsigned(button), False, CurrentTime);
    m_x.sync();
}

void XInput::click(QPoint rootPosition, Qt::KeyboardModifiers modifiers, int button)
{
    movePointer(rootPosition);
    holdModifiers(modifiers);
    pressButton(button);
    releaseButton(button);
    releaseModifiers(modifiers);
}

void XInput::key(const char *keysymName, bool down)
{
    const KeySym sym = XStringToKeysym(keysymName);
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(m_x.display(), sym);
    if (code != 0)
        key(code, down);
}

void XInput::key(KeyCode code, bool down)
{
    // Qt takes a release and a press of the same key with the same time for the key's
    // auto-repeat: a press comes once the server's clock, in milliseconds, has moved on since
    // the last release (it stamped that before its XSync returned).
    while (down && m_lastKeyRelease.isValid() && !m_lastKeyRelease.hasExpired(1))
        QThread::usleep(200);
    XTestFakeKeyEvent(m_x.display(), code, down ? True : False, CurrentTime);
    m_x.sync();
    if (!down)
        m_lastKeyRelease.start();
}

void XInput::holdModifiers(Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::ControlModifier)
        key("Control_L", true);
    if (modifiers & Qt::ShiftModifier)
        key("Shift_L", true);
    if (modifiers & Qt::AltModifier)
        key("Alt_L", true);
}

void XInput::releaseModifiers(Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::AltModifier)
        key("Alt_L", false);
    if (modifiers & Qt::ShiftModifier)
        key("Shift_L", false);
    if (modifiers & Qt::ControlModifier)
        key("Control_L", false);
}

void XInput::tapKey(const char *keysymName, Qt::KeyboardModifiers modifiers)
{
    holdModifiers(modifiers);
    key(keysymName, true);
    key(keysymName, false);
    releaseModifiers(modifiers);
}

bool XInput::waitUntilPointerFree(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        // A grab of our own succeeds only when nobody else holds one; it is let go at once.
        const int status = XGrabPointer(m_x.display(), m_x.root(), False, 0, GrabModeAsync, GrabModeAsync, None,
                                        None, CurrentTime);
        if (status == GrabSuccess) {
            XUngrabPointer(m_x.display(), CurrentTime);
            m_x.sync();
            return true;
        }
        if (timer.elapsed() > timeoutMs)
            return false;
        QTest::qWait(10);
    }
}

bool XInput::keyboardGrabbedElsewhere()
{
    if (XGrabKeyboard(m_x.display(), m_x.root(), False, GrabModeAsync, GrabModeAsync, CurrentTime) != GrabSuccess)
        return true;
    XUngrabKeyboard(m_x.display(), CurrentTime);
    m_x.sync();
    return false;
}

WindowId XInput::keyboardTarget() const
{
    if (const WindowId focus = m_x.inputFocus())
        return focus;
    // Without a focus window the keys go to the window under the pointer.
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    XQueryPointer(m_x.display(), m_x.root(), &root, &child, &rootX, &rootY, &x, &y, &mask);
    return child;
}

bool XInput::type(const QString &text)
{
    Display *d = m_x.display();
    const std::size_t keysBefore = m_addedKeys.size();
    if (!addKeysFor(text))
        return false;
    // The program has read the changed keyboard mapping before the first key comes.
    if (m_addedKeys.size() != keysBefore) {
        const WindowId target = keyboardTarget();
        if (target == 0 || !Barrier(m_x).programHandledAll(target))
            return false;
    }
    for (const char32_t c : text.toUcs4()) {
        const KeySym sym = keysymOf(c);
        const KeyCode code = XKeysymToKeycode(d, sym);
        if (code == 0)
            return false;
        const bool shifted = XkbKeycodeToKeysym(d, code, 0, 0) != sym && XkbKeycodeToKeysym(d, code, 0, 1) == sym;
        if (shifted)
            key("Shift_L", true);
        key(code, true);
        key(code, false);
        if (shifted)
            key("Shift_L", false);
    }
    return true;
}

bool XInput::typeText(const QString &text)
{
    const XConnection x;
    XInput input(x);
    return input.isAvailable() && input.type(text);
}

QString endToEndProblem(const XConnection &x, const XInput *input)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return QStringLiteral("DISPLAY is not set: run the end-to-end tests through scripts/test, which starts an X server");
    if (!x.isOpen())
        return QStringLiteral("cannot connect to the X server named by DISPLAY");
    if (input && !input->isAvailable())
        return QStringLiteral("the X server has no XTest extension");
    if (!x.hasWindowManager())
        return QStringLiteral("no window manager runs on the X server");
    if (!x.windowManagerTakesNewWindows())
        return QStringLiteral("the window manager does not manage new windows");
    return {};
}

} // namespace e2e
