// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

// bigtext as a native Wayland client: the built program with Qt's Wayland plugin on weston, which
// runs with its X11 backend inside a private Xvfb of the test's own. Input is real pointer and
// keyboard input through XTest, which weston takes from its X window like a user's; where the
// window is and how large comes from weston's own scene graph (weston-debug), what it shows from
// the X server's picture of weston's output. Each piece of input is followed by a wait for what
// shows that weston, or the program, has handled it: a message in weston's protocol dump, the
// window where the scene graph puts it, or a change on the screen.

#include "appprocess.h"
#include "mainwindowplaces.h"
#include "pixels.h"
#include "program.h"
#include "xconnection.h"
#include "xinput.h"
#include "xserver.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <X11/Xlib.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

using namespace e2e;

namespace {

constexpr QSize OutputSize(1280, 800);
// The desktop shell's background, from the compositor's configuration below.
constexpr QRgb Background = qRgb(0x20, 0x40, 0x60);

// Inside the colour picker's swatch, black at start: its dotted focus rectangle shows there
// once the window is active and the picker has the keyboard focus.
QRect pickerSwatch()
{
    return {mainWindow().picker.topLeft() + QPoint(5, 5), QSize(28, 14)};
}

// A surface as weston's scene graph lists it.
struct View {
    QString role;
    qint64 pid = 0;
    QString label;
    QRect geometry; // in the output's coordinates
};

// weston's scene graph at one moment.
struct Scene {
    std::vector<View> views; // the clients' surfaces, the pointer's picture left out
    std::vector<QRect> pointer; // where weston draws the pointer's picture, if anywhere
    // No repaint pending: weston has drawn every change so far, and its output shows this scene.
    bool drawn = false;

    std::optional<View> viewOf(qint64 pid) const
    {
        for (const View &view : views)
            if (view.pid == pid)
                return view;
        return std::nullopt;
    }
};

// What weston and its clients tell each other, one message a line as weston's protocol dump
// writes it ("[time][proto] client 0x55d0 ev wl_pointer@3.motion(1234, 5.000000, 100.000000)",
// "rq" for a request), from the compositor's start on. The message weston sends in answer to a
// piece of input shows that it has handled that input, and everything before it. weston writes
// the dump straight into a file, which can neither fill up nor hold weston back.
class Traffic {
public:
    // A message found: its line, and what the pattern captured.
    struct Found {
        qsizetype line = -1;
        QRegularExpressionMatch match;
        explicit operator bool() const { return line >= 0; }
    };

    ~Traffic()
    {
        if (m_debug.state() != QProcess::NotRunning) {
            m_debug.terminate();
            if (!m_debug.waitForFinished(5000)) {
                m_debug.kill();
                m_debug.waitForFinished(5000);
            }
        }
    }

    // Subscribes to the dump of the compositor the environment names; true once weston writes it.
    bool start(const QProcessEnvironment &env, const QString &file)
    {
        m_file.setFileName(file);
        m_debug.setProcessEnvironment(env);
        m_debug.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_debug.start(QStringLiteral("weston-debug"), {QStringLiteral("--output"), file, QStringLiteral("proto")});
        // weston-debug's own requests after it has subscribed come first in the dump.
        return m_debug.waitForStarted(5000)
            && waitUntil([this] { return (m_file.isOpen() || m_file.open(QIODevice::ReadOnly)) && mark() > 0; }, 5000);
    }

    // Where the messages from now on begin.
    qsizetype mark()
    {
        read();
        return m_lines.size();
    }

    // The first message from the line `from` on that matches, waited for.
    Found waitFor(const QRegularExpression &message, qsizetype from, int timeoutMs = 5000)
    {
        Found found;
        waitUntil(
            [&] {
                read();
                for (; from < m_lines.size(); ++from) {
                    const QRegularExpressionMatch m = message.match(m_lines.at(from));
                    if (m.hasMatch()) {
                        found = {from, m};
                        return true;
                    }
                }
                return false;
            },
            timeoutMs);
        return found;
    }

    // The latest messages, for a failure's report.
    QString tail(qsizetype count = 60)
    {
        read();
        return m_lines.mid(std::max<qsizetype>(0, m_lines.size() - count)).join(QLatin1Char('\n'));
    }

private:
    void read()
    {
        if (!m_file.isOpen())
            return;
        m_partial += m_file.readAll();
        for (qsizetype end; (end = m_partial.indexOf('\n')) >= 0; m_partial.remove(0, end + 1))
            m_lines.append(QString::fromUtf8(m_partial.left(end)));
    }

    QProcess m_debug;
    QFile m_file;
    QByteArray m_partial;
    QStringList m_lines;
};

// A message of one client's: "ev" for an event weston sends it, "rq" for a request it makes.
QRegularExpression message(const QString &client, const QString &what)
{
    return QRegularExpression(QStringLiteral("\\]\\[proto\\] client %1 %2").arg(client, what));
}

// The events that tell a client where the pointer is on its surface, at that point.
QString pointerAt(QPoint local)
{
    return QStringLiteral(R"(ev wl_pointer@\d+\.(?:enter\(\d+, wl_surface@\d+|motion\(\d+), %1\.000000, %2\.000000\))")
        .arg(local.x())
        .arg(local.y());
}

// The event that tells a client of a press (or release) of the left button.
QString leftButton(bool down)
{
    return QStringLiteral(R"(ev wl_pointer@\d+\.button\(\d+, \d+, 272, %1\))").arg(down ? 1 : 0);
}

// weston with its X11 backend, one 1280 x 800 output in an X window at the private server's
// top-left corner, and the given shell. Stopped, with its X server, when the object goes.
class Compositor {
public:
    explicit Compositor(QString shell)
        : m_shell(std::move(shell))
    {
    }

    ~Compositor()
    {
        m_input.reset();
        m_x.reset();
        if (m_weston.state() != QProcess::NotRunning) {
            m_weston.terminate();
            if (!m_weston.waitForFinished(5000)) {
                m_weston.kill();
                m_weston.waitForFinished(5000);
            }
        }
    }

    // Empty when the compositor is up and its output shows; else what went wrong.
    QString start()
    {
        if (!m_server.start())
            return QStringLiteral("Xvfb did not start: ") + QString::fromLocal8Bit(m_server.log());
        if (!m_runtime.isValid())
            return QStringLiteral("no runtime directory");
        QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        // No panel, no lock screen, no animations, no on-screen keyboard: only the background
        // and the program's window.
        QFile ini(m_runtime.filePath(QStringLiteral("weston.ini")));
        if (!ini.open(QIODevice::WriteOnly))
            return QStringLiteral("cannot write the compositor's configuration");
        ini.write("[core]\nidle-time=0\n"
                  "[shell]\nbackground-color=0xff204060\npanel-position=none\nlocking=false\n"
                  "animation=none\nclose-animation=none\nstartup-animation=none\nfocus-animation=none\n"
                  "[input-method]\npath=\n");
        ini.close();

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_server.display());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_SOCKET"));
        m_weston.setProcessEnvironment(env);
        m_weston.setProcessChannelMode(QProcess::MergedChannels);
        // --debug lets weston-debug read the scene graph.
        m_weston.start(QStringLiteral("weston"),
                       {QStringLiteral("--backend=x11-backend.so"), QStringLiteral("--use-pixman"),
                        QStringLiteral("--width=%1").arg(OutputSize.width()),
                        QStringLiteral("--height=%1").arg(OutputSize.height()),
                        QStringLiteral("--shell=") + m_shell, QStringLiteral("--socket=") + socket(),
                        QStringLiteral("--config=") + ini.fileName(), QStringLiteral("--idle-time=0"),
                        QStringLiteral("--debug")});
        if (!m_weston.waitForStarted(10000))
            return QStringLiteral("weston did not start: ") + m_weston.errorString();
        const bool up = waitUntil(
            [this] {
                const QString graph = sceneGraph();
                return graph.contains(QLatin1String("Output 0"))
                    && (m_shell != QLatin1String("desktop-shell.so") || graph.contains(QLatin1String("background for output")));
            },
            15000);
        if (!up)
            return QStringLiteral("weston did not come up: ") + log();
        if (!m_traffic.start(debugEnvironment(), m_runtime.filePath(QStringLiteral("proto.log"))))
            return QStringLiteral("weston's protocol dump cannot be read");

        m_x = std::make_unique<XConnection>(m_server.display().toLatin1());
        m_input = std::make_unique<XInput>(*m_x);
        if (!m_x->isOpen() || !m_input->isAvailable())
            return QStringLiteral("no XTest on the private X server");
        // Without a window manager the keyboard follows the pointer, which stays on the output.
        if (!outputWindow())
            return QStringLiteral("weston's output window is not at the X server's top-left corner");
        m_x->sync();
        // weston's pointer starts where it likes; bring both to the output's top-left corner,
        // where each stops, so that from here on they are at the same place.
        const qsizetype before = m_traffic.mark();
        m_input->movePointer({0, 0});
        m_input->movePointer({1, 1});
        m_input->movePointer({0, 0});
        // The desktop shell's background, under the whole output, hears that the pointer has
        // come there: from a motion, or from the pointer's entry when the background takes input
        // only after the motions. The fullscreen shell has no client yet to tell; there the first
        // press on the program's window waits until the window hears of the pointer where the X
        // server has it.
        if (m_shell != QLatin1String("desktop-shell.so"))
            return {};
        if (!m_traffic.waitFor(message(QStringLiteral("0x[0-9a-f]+"), pointerAt({0, 0})), before))
            return QStringLiteral("weston's pointer did not come to the output's top-left corner");
        if (!waitUntil([this] { return screen(QRect(QPoint(600, 400), QSize(2, 2))).pixel(0, 0) == Background; }, 5000))
            return QStringLiteral("weston's output does not show the background");
        return {};
    }

    QString socket() const { return QStringLiteral("wayland-bigtext"); }
    QString runtimeDir() const { return m_runtime.path(); }
    XInput &input() { return *m_input; }
    Traffic &traffic() { return m_traffic; }
    QByteArray log() { return m_weston.readAll(); }

    // The program's environment for this compositor.
    void prepare(AppProcess &app) const
    {
        app.setEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        app.setEnvironment(QStringLiteral("WAYLAND_DISPLAY"), socket());
        app.setEnvironment(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir());
        // No way back to X11.
        app.setEnvironment(QStringLiteral("DISPLAY"), QString());
    }

    QString sceneGraph() const
    {
        QProcess debug;
        debug.setProcessEnvironment(debugEnvironment());
        debug.start(QStringLiteral("weston-debug"), {QStringLiteral("scene-graph")});
        if (!debug.waitForFinished(5000)) {
            debug.kill();
            debug.waitForFinished();
            return {};
        }
        return QString::fromUtf8(debug.readAllStandardOutput());
    }

    Scene scene() const
    {
        static const QRegularExpression viewPattern(QStringLiteral(
            R"(View \d+ \(role ([^,]*), PID (\d+), (.*), 0x[0-9a-f]+\):\n\s*position: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\))"));
        const QString graph = sceneGraph();
        Scene scene;
        scene.drawn = graph.contains(QLatin1String("repaint status: no repaint"));
        for (auto it = viewPattern.globalMatch(graph); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QPoint topLeft(m.captured(4).toInt(), m.captured(5).toInt());
            const QPoint end(m.captured(6).toInt(), m.captured(7).toInt());
            const QRect geometry(topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y()));
            if (m.captured(1) == QLatin1String("wl_pointer-cursor"))
                scene.pointer.push_back(geometry);
            else
                scene.views.push_back(View{m.captured(1), m.captured(2).toLongLong(), m.captured(3), geometry});
        }
        return scene;
    }

    // The surface of a client process, leaving out its pointer's picture.
    std::optional<View> viewOf(qint64 pid) const { return scene().viewOf(pid); }

    // What the output shows in this area (output coordinates, which are the X server's).
    QImage screen(const QRect &area) const { return m_x->grab(area); }

private:
    // For weston-debug, which talks to the compositor as one of its clients.
    QProcessEnvironment debugEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), socket());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        return env;
    }

    // weston's X window, which the X server (without a window manager) keeps where weston
    // made it: at the top-left corner.
    unsigned long outputWindow() const
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        unsigned long found = 0;
        if (!XQueryTree(m_x->display(), m_x->root(), &root, &parent, &children, &count))
            return 0;
        for (unsigned int i = 0; i < count; ++i) {
            XWindowAttributes a;
            if (XGetWindowAttributes(m_x->display(), children[i], &a) && a.map_state == IsViewable && a.x == 0 && a.y == 0
                && a.width == OutputSize.width() && a.height == OutputSize.height())
                found = children[i];
        }
        XFree(children);
        return found;
    }

    QString m_shell;
    XServer m_server;
    QTemporaryDir m_runtime;
    QProcess m_weston;
    Traffic m_traffic;
    std::unique_ptr<XConnection> m_x;
    std::unique_ptr<XInput> m_input;
};

// What a press and drag on the program's window should make of it.
enum class Gesture {
    Move, // weston moves the window
    Resize, // weston resizes it from its bottom-right corner
    Refused, // no move or resize: the program hears of the press, the motions and the release
};

} // namespace

class WaylandE2E : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void mapsFramelessAtItsSizeWithItsAppId();
    void surfaceDragMovesByTheVector_data();
    void surfaceDragMovesByTheVector();
    void gripDragGrowsByTheVector_data();
    void gripDragGrowsByTheVector();
    void altDownOpensThePaletteEscapeEnds();
    void refusedMoveDoesNoHarm();

private:
    // Starts a compositor with the shell and the program on it; empty when both are up and the
    // window is painted.
    QString startAll(const QString &shell, const QString &shellIntegration);
    QRect geometry() const;
    // A press at an output point, the pointer moved by delta in even steps with the button held,
    // and the release, each step once weston has handled the one before. Empty when weston made
    // of it what the gesture says; otherwise the step that it did not.
    QString drag(QPoint from, QPoint delta, Gesture gesture);
    // A message between weston and the program.
    QRegularExpression ofProgram(const QString &what) const { return message(m_client, what); }
    // The window's pixels, with the pointer moved out of the picture first.
    QImage shown();
    QString layoutFaults(QSize size);
    void checkEscape();

    std::unique_ptr<Compositor> m_compositor;
    std::unique_ptr<AppProcess> m_app;
    // The program's connection, as weston's protocol dump names it.
    QString m_client;
    QRgb m_face = 0;
};

QString WaylandE2E::startAll(const QString &shell, const QString &shellIntegration)
{
    m_compositor = std::make_unique<Compositor>(shell);
    const QString fault = m_compositor->start();
    if (!fault.isEmpty())
        return fault;
    m_app = std::make_unique<AppProcess>(QStringLiteral(BIGTEXT_EXE));
    m_compositor->prepare(*m_app);
    m_app->setEnvironment(QStringLiteral("QT_WAYLAND_SHELL_INTEGRATION"), shellIntegration);
    if (!m_app->start())
        return QStringLiteral("bigtext did not start");
    if (!waitUntil([this] { return m_compositor->viewOf(m_app->pid()).has_value(); }, 10000))
        return QStringLiteral("no surface of bigtext appeared; its output: ") + QString::fromLocal8Bit(m_app->standardError());
    // The client that gave a surface a shell's role; weston's own shell client does that in
    // requests of its own.
    const Traffic::Found role = m_compositor->traffic().waitFor(
        QRegularExpression(QStringLiteral(R"(\] client (0x[0-9a-f]+) rq (?:xdg_wm_base@\d+\.get_xdg_surface|zwp_fullscreen_shell_v1@\d+\.present_surface)\()")),
        0);
    if (!role)
        return QStringLiteral("the program's window has no role in weston's protocol dump");
    m_client = role.match.captured(1);
    const bool painted = waitUntil(
        [this] {
            const QImage image = shown();
            return image.size() == mainWindow().size && image.pixel(mainWindow().editBox.center()) == qRgb(255, 255, 255)
                && image.pixel(mainWindow().bareSurface) != Background;
        },
        5000);
    if (!painted)
        return QStringLiteral("the window was not painted");
    m_face = shown().pixel(mainWindow().bareSurface);
    // The compositor activates the new window; keys reach its controls from then on.
    if (!waitUntil([this] { return countPixels(shown(), pickerSwatch(), [](QRgb c) { return qGray(c) > 200; }) > 10; }, 5000))
        return QStringLiteral("the window did not become active with the focus on the colour picker");
    return {};
}

void WaylandE2E::init()
{
    // Every test but the last runs on the desktop shell, through xdg-shell.
    if (QString::fromLatin1(QTest::currentTestFunction()) == QLatin1String("refusedMoveDoesNoHarm"))
        return;
    const QString fault = startAll(QStringLiteral("desktop-shell.so"), QStringLiteral("xdg-shell"));
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void WaylandE2E::cleanup()
{
    if (QTest::currentTestFailed() && m_compositor) {
        m_compositor->input().releaseButton();
        qWarning("weston: %s", m_compositor->log().constData());
        qWarning("the latest protocol messages:\n%s", qPrintable(m_compositor->traffic().tail()));
    }
    m_app.reset(); // kills the program if a test left it running
    m_compositor.reset();
}

QRect WaylandE2E::geometry() const
{
    const std::optional<View> view = m_compositor->viewOf(m_app->pid());
    return view ? view->geometry : QRect();
}

QString WaylandE2E::drag(QPoint from, QPoint delta, Gesture gesture)
{
    XInput &input = m_compositor->input();
    Traffic &traffic = m_compositor->traffic();
    const QRect start = geometry();

    qsizetype mark = traffic.mark();
    input.movePointer(from);
    // The press goes to where the program last heard the pointer is.
    if (!traffic.waitFor(ofProgram(pointerAt(from - start.topLeft())), mark))
        return QStringLiteral("the window did not hear of the pointer at its place: weston and the X server disagree where it is");

    mark = traffic.mark();
    input.pressButton();
    // The desktop shell takes the pointer over for a move or a resize (the shell's client puts up
    // the cursor and the surface that follow the pointer from then on), and lets it go at the
    // release: the surface that the pointer enters here is the one it leaves then.
    static const QRegularExpression grabSurface(QStringLiteral(R"(\] client (0x[0-9a-f]+) ev wl_pointer@\d+\.enter\(\d+, (wl_surface@\d+),)"));
    Traffic::Found grab;
    if (gesture == Gesture::Refused) {
        if (!traffic.waitFor(ofProgram(leftButton(true)), mark))
            return QStringLiteral("the press did not reach the program");
    } else {
        const Traffic::Found cursor = traffic.waitFor(QRegularExpression(QStringLiteral(R"(ev weston_desktop_shell@\d+\.grab_cursor\()")), mark);
        if (cursor)
            grab = traffic.waitFor(grabSurface, cursor.line + 1);
        if (!grab)
            return QStringLiteral("weston did not begin a move or resize at the press");
    }

    QPoint at = from;
    for (int i = 1; i <= 4; ++i) {
        const QPoint step(delta.x() * i / 4, delta.y() * i / 4);
        // A step that leaves the pointer where it is shows nowhere: weston tells no client of a
        // motion that does not move it.
        if (from + step == at)
            continue;
        at = from + step;
        mark = traffic.mark();
        input.movePointer(at);
        const QString where = QStringLiteral("with the pointer at (%1, %2)").arg(at.x()).arg(at.y());
        switch (gesture) {
        case Gesture::Move:
            if (!waitUntil([&] { return geometry().topLeft() == start.topLeft() + step; }, 5000))
                return QStringLiteral("the window did not move along %1").arg(where);
            break;
        case Gesture::Resize: {
            const QSize size = start.size() + QSize(step.x(), step.y());
            if (!traffic.waitFor(ofProgram(QStringLiteral(R"(ev xdg_toplevel@\d+\.configure\(%1, %2,)").arg(size.width()).arg(size.height())), mark))
                return QStringLiteral("weston did not ask the window for %1x%2 %3").arg(size.width()).arg(size.height()).arg(where);
            break;
        }
        case Gesture::Refused:
            // While the button is held the window hears of every motion, on it or not.
            if (!traffic.waitFor(ofProgram(pointerAt(at - start.topLeft())), mark))
                return QStringLiteral("the window did not hear of the pointer ") + where;
            break;
        }
    }

    mark = traffic.mark();
    input.releaseButton();
    const bool released = gesture == Gesture::Refused
        ? bool(traffic.waitFor(ofProgram(leftButton(false)), mark))
        : bool(traffic.waitFor(message(grab.match.captured(1),
                                       QStringLiteral(R"(ev wl_pointer@\d+\.leave\(\d+, %1\))").arg(grab.match.captured(2))),
                               mark));
    return released ? QString() : QStringLiteral("the release did not end the gesture");
}

QImage WaylandE2E::shown()
{
    const QRect window = geometry();
    // weston draws the pointer into its output: put it in the output's corner farthest away.
    const QPoint far(window.center().x() < OutputSize.width() / 2 ? OutputSize.width() - 1 : 0,
                     window.center().y() < OutputSize.height() / 2 ? OutputSize.height() - 1 : 0);
    m_compositor->input().movePointer(far);
    // weston shows a change at its next repaint: wait for a scene that it has drawn, with the
    // pointer's picture off the window. Once the pointer is clear of the window it stays so: the
    // callers wait until weston has handled their clicks and drags, and any motion it has still
    // to handle goes to the far corner.
    Scene scene;
    const bool clear = waitUntil(
        [&] {
            scene = m_compositor->scene();
            const std::optional<View> view = scene.viewOf(m_app->pid());
            return scene.drawn && view
                && std::none_of(scene.pointer.begin(), scene.pointer.end(), [&](const QRect &p) { return p.intersects(view->geometry); });
        },
        5000);
    return clear ? m_compositor->screen(scene.viewOf(m_app->pid())->geometry) : QImage();
}

// After a change of size: the grip's picture in the bottom-right corner, and the surface's face
// colour everywhere else outside the input panel.
QString WaylandE2E::layoutFaults(QSize size)
{
    const QImage image = shown();
    if (image.size() != size)
        return QStringLiteral("the window shows %1x%2").arg(image.width()).arg(image.height());
    const QRect grip = mainWindow().gripAt(size);
    const QImage gripPicture = expectedGripPicture(m_face);
    if (gripPicture.isNull())
        return QStringLiteral("cannot read the grip picture");
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const QPoint p(x, y);
            if (mainWindow().panel.contains(p))
                continue;
            const bool inGrip = grip.contains(p);
            const QRgb expected = inGrip ? gripPicture.pixel(p - grip.topLeft()) : m_face;
            if (channelDistance(image.pixel(p), expected) > (inGrip ? 8 : 0))
                return QStringLiteral("(%1, %2) is #%3, expected #%4")
                    .arg(x).arg(y)
                    .arg(image.pixel(p) & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                    .arg(expected & 0xFFFFFF, 6, 16, QLatin1Char('0'));
        }
    return {};
}

void WaylandE2E::checkEscape()
{
    m_compositor->input().tapKey("Escape");
    QVERIFY2(m_app->waitForExit(5000), "Esc did not end the program");
    QVERIFY(m_app->exitedNormally());
    QCOMPARE(m_app->exitCode(), 0);
    // Nothing for the user to wonder about on the terminal.
    QCOMPARE(QString::fromLocal8Bit(m_app->standardError()), QString());
}

void WaylandE2E::mapsFramelessAtItsSizeWithItsAppId()
{
    const std::optional<View> view = m_compositor->viewOf(m_app->pid());
    QVERIFY(view);
    QCOMPARE(view->role, QStringLiteral("xdg_toplevel"));
    // weston labels a top-level surface with its title (empty) and its app id.
    QVERIFY2(view->label.endsWith(QLatin1String("top-level window '' of " BIGTEXT_APP_ID)), qPrintable(view->label));
    QCOMPARE(view->geometry.size(), mainWindow().size);

    // No frame and no title bar of the toolkit's drawing: the surface's face colour reaches the
    // window's edges, and the background starts right outside them.
    const QImage image = shown();
    for (const QPoint corner : {QPoint(0, 0), QPoint(mainWindow().size.width() - 1, 0), QPoint(0, mainWindow().size.height() - 1)})
        QCOMPARE(image.pixel(corner), m_face);
    const QRect window = view->geometry;
    const QImage around = m_compositor->screen(window.adjusted(-1, -1, 1, 1));
    if (window.left() > 0 && window.top() > 0) {
        QCOMPARE(around.pixel(0, 1), Background);
        QCOMPARE(around.pixel(1, 0), Background);
    }
    // The panel's blue caption where the window definition puts it.
    const int blue = countPixels(image, QRect(20, 14, 300, 22),
                                 [](QRgb c) { return qBlue(c) > 150 && qRed(c) < 110 && qGreen(c) < 110; });
    QVERIFY2(blue > 30, qPrintable(QString::number(blue)));
}

void WaylandE2E::surfaceDragMovesByTheVector_data()
{
    QTest::addColumn<QPoint>("vector");
    // Pointed towards the output's middle, so that the pointer stays on the output.
    QTest::newRow("far") << QPoint(240, 150);
    QTest::newRow("one pixel") << QPoint(1, 1);
    QTest::newRow("across only") << QPoint(90, 0);
}

void WaylandE2E::surfaceDragMovesByTheVector()
{
    QFETCH(QPoint, vector);
    const QRect start = geometry();
    if (start.center().x() > OutputSize.width() / 2)
        vector.rx() = -vector.x();
    if (start.center().y() > OutputSize.height() / 2)
        vector.ry() = -vector.y();

    const QString dragFault = drag(start.topLeft() + mainWindow().bareSurface, vector, Gesture::Move);
    QVERIFY2(dragFault.isEmpty(), qPrintable(dragFault));
    QTRY_COMPARE_WITH_TIMEOUT(geometry(), start.translated(vector), 3000);
    const QString faults = layoutFaults(mainWindow().size);
    QVERIFY2(faults.isEmpty(), qPrintable(faults));
    checkEscape();
}

void WaylandE2E::gripDragGrowsByTheVector_data()
{
    QTest::addColumn<QPoint>("vector");
    QTest::newRow("larger") << QPoint(250, 140);
    QTest::newRow("smaller") << QPoint(-200, -60);
    QTest::newRow("wider, lower") << QPoint(310, -25);
}

void WaylandE2E::gripDragGrowsByTheVector()
{
    QFETCH(QPoint, vector);
    // First to a known place, with room for the larger sizes below and to the right.
    const QRect placed = geometry();
    const QPoint target(150, 120);
    QString dragFault = drag(placed.topLeft() + mainWindow().bareSurface, target - placed.topLeft(), Gesture::Move);
    QVERIFY2(dragFault.isEmpty(), qPrintable(dragFault));
    QTRY_COMPARE_WITH_TIMEOUT(geometry().topLeft(), target, 3000);

    const QPoint grip = target + QPoint(mainWindow().size.width() - 8, mainWindow().size.height() - 8);
    dragFault = drag(grip, vector, Gesture::Resize);
    QVERIFY2(dragFault.isEmpty(), qPrintable(dragFault));
    const QSize size = mainWindow().size + QSize(vector.x(), vector.y());
    QTRY_COMPARE_WITH_TIMEOUT(geometry(), QRect(target, size), 3000);
    QString faults;
    QTRY_VERIFY2_WITH_TIMEOUT((faults = layoutFaults(size)).isEmpty(), qPrintable(faults), 3000);
    checkEscape();
}

// The focused picker opens its palette on Alt+Down here too, right under it; Esc closes the
// palette, and a second Esc ends the program.
void WaylandE2E::altDownOpensThePaletteEscapeEnds()
{
    XInput &input = m_compositor->input();
    const QRect below(geometry().topLeft() + mainWindow().picker.bottomLeft() + QPoint(0, 1), QSize(140, 110));
    auto redPixels = [&] {
        return countPixels(m_compositor->screen(below), QRect(QPoint(0, 0), below.size()),
                           [](QRgb c) { return qRed(c) > 240 && qGreen(c) < 16 && qBlue(c) < 16; });
    };
    QCOMPARE(redPixels(), 0);
    // Held until the palette shows, as a hand holds a key: the compositor grants a pop-up only
    // to the latest press, and a release sent along with it would come first.
    input.holdModifiers(Qt::AltModifier);
    input.pressKey("Down");
    // The red cell's swatch: 10 x 10 pixels.
    const bool shown = waitUntil([&] { return redPixels() == 100; }, 5000);
    input.releaseKey("Down");
    input.releaseModifiers(Qt::AltModifier);
    QVERIFY(shown);
    input.tapKey("Escape");
    QTRY_COMPARE_WITH_TIMEOUT(redPixels(), 0, 5000);
    checkEscape();
}

// A shell without interactive moves or resizes (weston's fullscreen shell): Qt refuses both,
// and a client cannot place or follow its window itself. The presses must then do nothing: no
// change, no warning, no pointer held, and the window takes input as before.
void WaylandE2E::refusedMoveDoesNoHarm()
{
    QString fault = startAll(QStringLiteral("fullscreen-shell.so"), QStringLiteral("fullscreen-shell-v1"));
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    XInput &input = m_compositor->input();

    const QRect start = geometry();
    QCOMPARE(start.size(), mainWindow().size);
    fault = drag(start.topLeft() + mainWindow().bareSurface, QPoint(120, 80), Gesture::Refused);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    fault = drag(start.topLeft() + QPoint(mainWindow().size.width() - 8, mainWindow().size.height() - 8), QPoint(60, 40), Gesture::Refused);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    // Off the window, where nobody hears of it, since no button is held; the click below is
    // handled after it.
    input.movePointer(start.center() + QPoint(100, 100));

    // Typing into the edit box still works.
    const qsizetype beforeClick = m_compositor->traffic().mark();
    input.click(start.topLeft() + mainWindow().editBox.center());
    QVERIFY2(m_compositor->traffic().waitFor(ofProgram(leftButton(false)), beforeClick), "the click did not reach the program");
    // The click takes the keyboard focus from the colour picker to the edit box.
    QTRY_VERIFY_WITH_TIMEOUT(countPixels(shown(), pickerSwatch(), [](QRgb c) { return qGray(c) > 200; }) <= 10, 3000);
    for (const char *key : {"W", "W", "W", "W"})
        input.tapKey(key);
    QTRY_VERIFY_WITH_TIMEOUT(countPixels(shown(), mainWindow().editBox.adjusted(4, 4, -4, -4), [](QRgb c) { return qGray(c) < 128; }) > 30,
                             3000);
    // The program had handled every press and motion above before it showed the letters, and
    // weston every request of the program's before it drew them: a move or a change of size
    // would show by now.
    QCOMPARE(geometry(), start);

    checkEscape();
}

QTEST_GUILESS_MAIN(WaylandE2E)
#include "tst_wayland_e2e.moc"
