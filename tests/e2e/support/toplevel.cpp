// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toplevel.h"

#include <QElapsedTimer>
#include <QTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace e2e {

namespace {

// Owns the buffer that XGetWindowProperty hands out and frees it when the Property leaves scope,
// so every return path releases it.
struct Property {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned char *data = nullptr;
    ~Property()
    {
        if (data)
            XFree(data);
    }
};

bool readProperty(Display *d, Window w, Atom property, Atom type, Property &out)
{
    XErrorTrap trap;
    unsigned long after = 0;
    // Reads from offset 0 without deleting the property; Xlib counts the length of 65536 in 32-bit
    // units.
    const int status = XGetWindowProperty(d, w, property, 0, 65536, False, type, &out.type, &out.format,
                                          &out.count, &after, &out.data);
    // An absent property reads back with type None (0), so this returns false for it as well as
    // for a failed request.
    return status == Success && out.type != 0 && out.data;
}

void sendRootMessage(const XConnection &x, Window w, const char *type, long l0, long l1)
{
    // EWMH requests go to the root window with both substructure masks; the window field names the
    // window the request is about.
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = x.atom(type);
    e.xclient.format = 32;
    e.xclient.data.l[0] = l0;
    e.xclient.data.l[1] = l1;
    XSendEvent(x.display(), x.root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    // The sync makes the request reach the server before the caller goes on to check its effect.
    x.sync();
}

} // namespace

// Without a window manager the top-level windows are the root's children; pop-ups (override
// redirect) are not counted, as a window manager would not list them either.
std::vector<TopLevel> TopLevel::unmanagedOfProcess(const XConnection &x, qint64 pid)
{
    std::vector<TopLevel> result;
    XErrorTrap trap;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(x.display(), x.root(), &root, &parent, &children, &count))
        return result;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes a;
        // A child whose attributes cannot be read, one destroyed meanwhile for instance, is
        // skipped.
        if (!XGetWindowAttributes(x.display(), children[i], &a) || a.override_redirect)
            continue;
        TopLevel w(x, children[i]);
        // pid() is empty for a window without _NET_WM_PID, and an empty optional never equals a
        // pid, so such windows are left out.
        if (w.pid() == pid)
            result.push_back(w);
    }
    if (children)
        XFree(children);
    return result;
}

std::vector<TopLevel> TopLevel::ofProcess(const XConnection &x, qint64 pid)
{
    std::vector<TopLevel> result;
    Property list;
    // When a window manager runs but has not set the list yet, the result is empty and waitFor
    // polls again.
    if (!readProperty(x.display(), x.root(), x.atom("_NET_CLIENT_LIST"), XA_WINDOW, list)) {
        if (!x.hasWindowManager())
            result = unmanagedOfProcess(x, pid);
        return result;
    }
    // Xlib stores 32-bit property items as longs, which is why the data is read as unsigned long.
    const auto *ids = reinterpret_cast<const unsigned long *>(list.data);
    for (unsigned long i = 0; i < list.count; ++i) {
        TopLevel w(x, ids[i]);
        if (w.pid() == pid)
            result.push_back(w);
    }
    return result;
}

std::optional<TopLevel> TopLevel::waitFor(const XConnection &x, qint64 pid, int timeoutMs,
                                          const std::function<bool(const TopLevel &)> &accept)
{
    QElapsedTimer timer;
    timer.start();
    // The do-while makes at least one pass even with a timeout of 0. Between passes it waits 20 ms
    // while processing events, and it returns the first viewable, accepted window in list order.
    do {
        for (const TopLevel &w : ofProcess(x, pid))
            if (w.isViewable() && (!accept || accept(w)))
                return w;
        QTest::qWait(20);
    } while (timer.elapsed() < timeoutMs);
    return std::nullopt;
}

bool TopLevel::exists() const
{
    XErrorTrap trap;
    XWindowAttributes a;
    return XGetWindowAttributes(m_x->display(), m_id, &a) != 0;
}

bool TopLevel::isViewable() const
{
    XErrorTrap trap;
    XWindowAttributes a;
    // IsViewable needs the window and all its ancestors mapped, so a window inside an unmapped
    // frame does not count.
    return XGetWindowAttributes(m_x->display(), m_id, &a) != 0 && a.map_state == IsViewable;
}

bool TopLevel::hasInputFocus() const
{
    return m_x->inputFocus() == m_id;
}

QRect TopLevel::geometry() const
{
    XErrorTrap trap;
    XWindowAttributes a;
    if (!XGetWindowAttributes(m_x->display(), m_id, &a))
        return {};
    int x = 0, y = 0;
    Window child = 0;
    // Translating the origin into root coordinates takes a reparenting frame into account. Width
    // and height are the window's own and leave the frame out.
    XTranslateCoordinates(m_x->display(), m_id, m_x->root(), 0, 0, &x, &y, &child);
    return {x, y, a.width, a.height};
}

WindowId TopLevel::frame() const
{
    XErrorTrap trap;
    Window w = m_id;
    // Client, frame, root gives the frame. A query that fails stops the climb at the last window
    // that answered.
    for (;;) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(m_x->display(), w, &root, &parent, &children, &count))
            return w;
        if (children)
            XFree(children);
        if (parent == 0 || parent == root)
            return w;
        w = parent;
    }
}

QRect TopLevel::frameGeometry() const
{
    return TopLevel(*m_x, frame()).geometry();
}

std::optional<QMargins> TopLevel::frameExtents() const
{
    // EWMH gives left, right, top, bottom, while QMargins takes left, top, right, bottom: [1, 2,
    // 3, 4] becomes QMargins(1, 3, 2, 4).
    const std::vector<unsigned long> e = cardinals("_NET_FRAME_EXTENTS", "CARDINAL");
    if (e.size() != 4)
        return std::nullopt;
    // left, right, top, bottom
    return QMargins(int(e[0]), int(e[2]), int(e[1]), int(e[3]));
}

std::optional<qint64> TopLevel::pid() const
{
    const std::vector<unsigned long> p = cardinals("_NET_WM_PID", "CARDINAL");
    // A missing property or anything other than exactly one value gives no pid.
    if (p.size() != 1)
        return std::nullopt;
    return qint64(p[0]);
}

QString TopLevel::wmName() const
{
    Property p;
    // Only 8-bit text is decoded; other formats give an empty name.
    if (!readProperty(m_x->display(), m_id, XA_WM_NAME, AnyPropertyType, p) || p.format != 8)
        return {};
    const auto *bytes = reinterpret_cast<const char *>(p.data);
    if (p.type == m_x->atom("UTF8_STRING"))
        return QString::fromUtf8(bytes, qsizetype(p.count));
    if (p.type == XA_STRING)
        return QString::fromLatin1(bytes, qsizetype(p.count));
    // COMPOUND_TEXT and the like: let Xlib convert.
    XTextProperty text{p.data, p.type, p.format, p.count};
    char **list = nullptr;
    int n = 0;
    QString result;
    // A negative status is an error, while a positive one counts characters that could not be
    // converted. Only the first string of the list is used.
    if (Xutf8TextPropertyToTextList(m_x->display(), &text, &list, &n) >= Success && n > 0)
        result = QString::fromUtf8(list[0]);
    if (list)
        XFreeStringList(list);
    return result;
}

std::optional<QString> TopLevel::netWmNameIfSet() const
{
    // Xlib hands out a buffer even for an empty property, so set-but-empty reads as "".
    Property p;
    if (!readProperty(m_x->display(), m_id, m_x->atom("_NET_WM_NAME"), m_x->atom("UTF8_STRING"), p))
        return std::nullopt;
    return QString::fromUtf8(reinterpret_cast<const char *>(p.data), qsizetype(p.count));
}

QString TopLevel::netWmName() const
{
    return netWmNameIfSet().value_or(QString());
}

QStringList TopLevel::wmClass() const
{
    Property p;
    if (!readProperty(m_x->display(), m_id, XA_WM_CLASS, XA_STRING, p))
        return {};
    // WM_CLASS is the instance and the class, each ending in NUL, so "a\0B\0" splits into "a", "B"
    // and a trailing empty part that is removed.
    QStringList parts = QString::fromLatin1(reinterpret_cast<const char *>(p.data), qsizetype(p.count))
                            .split(QLatin1Char('\0'));
    if (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    return parts;
}

QStringList TopLevel::windowTypes() const
{
    return atomNames("_NET_WM_WINDOW_TYPE");
}

QStringList TopLevel::states() const
{
    return atomNames("_NET_WM_STATE");
}

QStringList TopLevel::allowedActions() const
{
    return atomNames("_NET_WM_ALLOWED_ACTIONS");
}

WindowId TopLevel::transientFor() const
{
    XErrorTrap trap;
    Window owner = 0;
    // A zero status means there is no hint, which reads as owner 0.
    return XGetTransientForHint(m_x->display(), m_id, &owner) ? owner : 0;
}

std::optional<WmHints> TopLevel::wmHints() const
{
    XErrorTrap trap;
    XWMHints *h = XGetWMHints(m_x->display(), m_id);
    if (!h)
        return std::nullopt;
    WmHints result;
    // The flags tell whether the input and initial_state fields were set at all; the struct is
    // freed after copying.
    result.hasInput = h->flags & InputHint;
    result.input = h->input;
    result.hasInitialState = h->flags & StateHint;
    result.initialState = h->initial_state;
    XFree(h);
    return result;
}

std::optional<MotifHints> TopLevel::motifHints() const
{
    Property p;
    const Atom motif = m_x->atom("_MOTIF_WM_HINTS");
    // The property's type must be the _MOTIF_WM_HINTS atom itself, and it needs at least three
    // 32-bit items; only flags, functions and decorations are read.
    if (!readProperty(m_x->display(), m_id, motif, motif, p) || p.format != 32 || p.count < 3)
        return std::nullopt;
    const auto *v = reinterpret_cast<const unsigned long *>(p.data);
    return MotifHints{v[0], v[1], v[2]};
}

QImage TopLevel::grab() const
{
    return m_x->grab(geometry());
}

void TopLevel::destroy() const
{
    XErrorTrap trap;
    XDestroyWindow(m_x->display(), m_id);
    m_x->sync();
}

void TopLevel::requestClose() const
{
    // Source indication 2: a pager or taskbar, acting for the user.
    sendRootMessage(*m_x, m_id, "_NET_CLOSE_WINDOW", CurrentTime, 2);
}

void TopLevel::requestActivate() const
{
    // For activation EWMH puts the source indication first and the timestamp second, which is the
    // reverse of the close request.
    sendRootMessage(*m_x, m_id, "_NET_ACTIVE_WINDOW", 2, CurrentTime);
}

void TopLevel::requestResize(QSize size) const
{
    // Under a window manager the server redirects this configure request to the manager, which
    // decides the size.
    XResizeWindow(m_x->display(), m_id, unsigned(size.width()), unsigned(size.height()));
    m_x->sync();
}

void TopLevel::requestMinimise() const
{
    // The ICCCM's WM_CHANGE_STATE message to the root window.
    XIconifyWindow(m_x->display(), m_id, DefaultScreen(m_x->display()));
    m_x->sync();
}

std::vector<QSize> TopLevel::iconSizes() const
{
    // Each image is its width, its height, then width x height pixels.
    const std::vector<unsigned long> data = cardinals("_NET_WM_ICON", "CARDINAL");
    std::vector<QSize> sizes;
    std::size_t at = 0;
    // The loop stops once a width and height no longer fit, at a zero size, or when the pixels
    // declared exceed what is left. [16, 16, 256 pixels, 32, 32, 1024 pixels] yields 16 x 16 and
    // then 32 x 32, ending with at = 1284.
    while (at + 2 <= data.size()) {
        const unsigned long w = data[at], h = data[at + 1];
        if (w == 0 || h == 0 || w * h > data.size() - at - 2)
            break;
        sizes.emplace_back(int(w), int(h));
        at += 2 + w * h;
    }
    return sizes;
}

std::vector<unsigned long> TopLevel::cardinals(const char *property, const char *type) const
{
    Property p;
    // Only format 32 is accepted; every item is copied into the vector.
    if (!readProperty(m_x->display(), m_id, m_x->atom(property), m_x->atom(type), p) || p.format != 32)
        return {};
    const auto *v = reinterpret_cast<const unsigned long *>(p.data);
    return {v, v + p.count};
}

QStringList TopLevel::atomNames(const char *property) const
{
    QStringList names;
    Property p;
    if (!readProperty(m_x->display(), m_id, m_x->atom(property), XA_ATOM, p) || p.format != 32)
        return names;
    const auto *atoms = reinterpret_cast<const Atom *>(p.data);
    // Each atom is turned into its name through the connection, in the property's order.
    for (unsigned long i = 0; i < p.count; ++i)
        names << m_x->atomName(atoms[i]);
    return names;
}

} // namespace e2e
