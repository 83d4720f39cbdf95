// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "xconnection.h"

#include <QDeadlineTimer>
#include <QThread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>

namespace e2e {

// Opens the server that DISPLAY names; when that fails m_display stays null and isOpen() reports
// false, so callers check it before any other call.
XConnection::XConnection()
    : m_display(XOpenDisplay(nullptr))
{
}

XConnection::XConnection(const QByteArray &displayName)
    : m_display(XOpenDisplay(displayName.constData()))
{
}

XConnection::~XConnection()
{
    // Null only when XOpenDisplay failed, and Xlib must not be handed that pointer.
    if (m_display)
        XCloseDisplay(m_display);
}

WindowId XConnection::root() const
{
    return DefaultRootWindow(m_display);
}

QSize XConnection::screenSize() const
{
    const int screen = DefaultScreen(m_display);
    return {DisplayWidth(m_display, screen), DisplayHeight(m_display, screen)};
}

AtomId XConnection::atom(const char *name) const
{
    return XInternAtom(m_display, name, False);
}

QString XConnection::atomName(AtomId atom) const
{
    // 0 is None, which names no atom, so the empty string is returned without asking the server.
    if (atom == 0)
        return {};
    char *name = XGetAtomName(m_display, atom);
    const QString result = QString::fromLatin1(name);
    XFree(name);
    return result;
}

void XConnection::sync() const
{
    XSync(m_display, False);
}

namespace {

// Scales a masked channel of a pixel value to 0..255.
int channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    // The lowest set bit gives the shift and the shifted mask gives the channel's maximum. For a
    // 16-bit mask 0xf800: shift 11, max 31, and a raw 16 becomes 16 * 255 / 31 = 131; for 0xff0000
    // max is 255 and values pass unchanged.
    const int shift = std::countr_zero(mask);
    const unsigned long max = mask >> shift;
    return int(((pixel & mask) >> shift) * 255 / max);
}

} // namespace

QImage XConnection::grab(const QRect &area) const
{
    // Clipped to the screen, so the image may be smaller than the area asked for; its pixel (0, 0)
    // is onScreen's top left, not area's.
    const QRect onScreen = area.intersected(QRect(QPoint(0, 0), screenSize()));
    if (onScreen.isEmpty())
        return {};
    XImage *image = XGetImage(m_display, root(), onScreen.x(), onScreen.y(), onScreen.width(),
                              onScreen.height(), AllPlanes, ZPixmap);
    if (!image)
        return {};
    QImage result(onScreen.size(), QImage::Format_RGB32);
    for (int y = 0; y < onScreen.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < onScreen.width(); ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            // qRgb sets alpha to 255, so the image is opaque whatever the visual holds.
            line[x] = qRgb(channel(p, image->red_mask), channel(p, image->green_mask), channel(p, image->blue_mask));
        }
    }
    XDestroyImage(image);
    return result;
}

namespace {

// Shared by every XErrorTrap and never reset; each trap compares against the count it saw when it
// was made.
int errorsSeen = 0;

int noteError(Display *, XErrorEvent *)
{
    ++errorsSeen;
    // Xlib ignores the return value; returning instead of exiting is what keeps the test alive.
    return 0;
}

// The window that a window's _NET_SUPPORTING_WM_CHECK names, or 0.
Window supportingWmCheck(Display *display, Window window, Atom check)
{
    XErrorTrap trap; // the window may be gone
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    Window named = 0;
    // The type, format and count checks make a missing or malformed property give 0 rather than a
    // read of bad data.
    if (XGetWindowProperty(display, window, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) == Success
        && type == XA_WINDOW && format == 32 && count == 1)
        named = *reinterpret_cast<Window *>(data);
    if (data)
        XFree(data);
    // The sync makes any error from this request arrive while the trap's handler is still
    // installed.
    XSync(display, False);
    return named;
}

} // namespace

bool XConnection::hasWindowManager() const
{
    const Atom check = atom("_NET_SUPPORTING_WM_CHECK");
    const Window announced = supportingWmCheck(m_display, root(), check);
    // The root names a check window, and that window must name itself. A crashed manager's window
    // is either gone (the trap turns the error into 0) or names something else.
    return announced != 0 && supportingWmCheck(m_display, announced, check) == announced;
}

bool XConnection::windowManagerTakesNewWindows(int timeoutMs) const
{
    const Atom wmState = atom("WM_STATE");
    const auto managed = [&](Window window) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        XGetWindowProperty(m_display, window, wmState, 0, 2, False, AnyPropertyType, &type, &format, &count, &after,
                           &data);
        if (data)
            XFree(data);
        // type is None when the window has no WM_STATE; any type at all counts as managed.
        return type != None;
    };
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        const Window probe = XCreateSimpleWindow(m_display, root(), 0, 0, 10, 10, 0, 0, 0);
        XMapWindow(m_display, probe);
        XSync(m_display, False);
        // Each probe waits at most a second, or what is left of the whole timeout, because a
        // window mapped too early stays unmanaged and a fresh one must replace it.
        const QDeadlineTimer probeDeadline(std::min<qint64>(1000, deadline.remainingTime()));
        bool done = managed(probe);
        while (!done && !probeDeadline.hasExpired()) {
            QThread::msleep(10);
            done = managed(probe);
        }
        XDestroyWindow(m_display, probe);
        XSync(m_display, False);
        if (done)
            return true;
    }
    return false;
}

WindowId XConnection::inputFocus() const
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(m_display, &focus, &revert);
    // PointerRoot means the focus follows the pointer, so no single window has it; None is already
    // 0.
    return focus == PointerRoot ? 0 : focus;
}

WindowId XConnection::topmostAt(QPoint point) const
{
    XErrorTrap trap; // a window may go away while it is looked at
    Window rootWindow = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(m_display, root(), &rootWindow, &parent, &children, &count))
        return 0;
    Window found = 0;
    // The children come bottom first.
    for (unsigned int i = count; i-- > 0 && !found;) {
        XWindowAttributes a;
        if (XGetWindowAttributes(m_display, children[i], &a) && a.map_state == IsViewable
            && QRect(a.x, a.y, a.width + 2 * a.border_width, a.height + 2 * a.border_width).contains(point))
            found = children[i];
    }
    if (children)
        XFree(children);
    return found;
}

// The handler is stored through a cast because the header keeps Xlib's types out; traps must be
// destroyed in reverse order of creation, since each restores the one before it.
XErrorTrap::XErrorTrap()
    : m_previous(reinterpret_cast<int (*)(Display *, void *)>(XSetErrorHandler(noteError)))
    , m_errorsBefore(errorsSeen)
{
}

XErrorTrap::~XErrorTrap() { XSetErrorHandler(reinterpret_cast<int (*)(Display *, XErrorEvent *)>(m_previous)); }

// Only errors already delivered are counted, which is why the connection must be synced first.
bool XErrorTrap::caught() const { return errorsSeen != m_errorsBefore; }

} // namespace e2e
