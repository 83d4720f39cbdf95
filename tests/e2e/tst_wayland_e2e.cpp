// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

// bigtext as a native Wayland client: the built program with Qt's Wayland plugin on weston, which
// runs with its X11 backend inside a private Xvfb of the test's own. Input is real pointer and
// keyboard input through XTest, which weston takes from its X window like a user's; where the
// window is and how large comes from weston's own scene graph (weston-debug), what it shows from
// the X server's picture of weston's output.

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

#include <functional>
#include <memory>
#include <optional>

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
    QString label;
    QRect geometry; // in the output's coordinates
};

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
        m_input->movePointer({0, 0});
        QTest::qWait(50);
        m_input->movePointer({1, 1});
        m_input->movePointer({0, 0});
        if (m_shell == QLatin1String("desktop-shell.so")
            && !waitUntil([this] { return screen(QRect(QPoint(600, 400), QSize(2, 2))).pixel(0, 0) == Background; }, 5000))
            return QStringLiteral("weston's output does not show the background");
        return {};
    }

    QString socket() const { return QStringLiteral("wayland-bigtext"); }
    QString runtimeDir() const { return m_runtime.path(); }
    XInput &input() { return *m_input; }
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
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), socket());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        debug.setProcessEnvironment(env);
        debug.start(QStringLiteral("weston-debug"), {QStringLiteral("scene-graph")});
        if (!debug.waitForFinished(5000)) {
            debug.kill();
            debug.waitForFinished();
            return {};
        }
        return QString::fromUtf8(debug.readAllStandardOutput());
    }

    // The surface of a client process, leaving out its pointer's picture.
    std::optional<View> viewOf(qint64 pid) const
    {
        static const QRegularExpression viewPattern(QStringLiteral(
            R"(View \d+ \(role ([^,]*), PID (\d+), (.*), 0x[0-9a-f]+\):\n\s*position: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\))"));
        const QString graph = sceneGraph();
        for (auto it = viewPattern.globalMatch(graph); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (m.captured(2).toLongLong() != pid || m.captured(1) == QLatin1String("wl_pointer-cursor"))
                continue;
            const QPoint topLeft(m.captured(4).toInt(), m.captured(5).toInt());
            const QPoint end(m.captured(6).toInt(), m.captured(7).toInt());
            return View{m.captured(1), m.captured(3), QRect(topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y()))};
        }
        return std::nullopt;
    }

    // What the output shows in this area (output coordinates, which are the X server's).
    QImage screen(const QRect &area) const { return m_x->grab(area); }

private:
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
    std::unique_ptr<XConnection> m_x;
    std::unique_ptr<XInput> m_input;
};

// A press at an output point, the pointer moved by delta in even steps with the button held, and
// the release; then the time for the compositor to finish the operation.
void drag(XInput &input, QPoint from, QPoint delta)
{
    input.movePointer(from);
    QTest::qWait(80);
    input.pressButton();
    QTest::qWait(150);
    for (int i = 1; i <= 4; ++i) {
        input.movePointer(from + QPoint(delta.x() * i / 4, delta.y() * i / 4));
        QTest::qWait(50);
    }
    QTest::qWait(200);
    input.releaseButton();
    QTest::qWait(100);
}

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
    // The window's pixels, with the pointer moved out of the picture first.
    QImage shown();
    QString layoutFaults(QSize size);
    void checkEscape();

    std::unique_ptr<Compositor> m_compositor;
    std::unique_ptr<AppProcess> m_app;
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
    }
    m_app.reset(); // kills the program if a test left it running
    m_compositor.reset();
}

QRect WaylandE2E::geometry() const
{
    const std::optional<View> view = m_compositor->viewOf(m_app->pid());
    return view ? view->geometry : QRect();
}

QImage WaylandE2E::shown()
{
    const QRect window = geometry();
    // weston draws the pointer into its output: put it in the output's corner farthest away.
    const QPoint far(window.center().x() < OutputSize.width() / 2 ? OutputSize.width() - 1 : 0,
                     window.center().y() < OutputSize.height() / 2 ? OutputSize.height() - 1 : 0);
    m_compositor->input().movePointer(far);
    QTest::qWait(30);
    return m_compositor->screen(window);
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

    drag(m_compositor->input(), start.topLeft() + mainWindow().bareSurface, vector);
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
    drag(m_compositor->input(), placed.topLeft() + mainWindow().bareSurface, target - placed.topLeft());
    QTRY_COMPARE_WITH_TIMEOUT(geometry().topLeft(), target, 3000);

    const QPoint grip = target + QPoint(mainWindow().size.width() - 8, mainWindow().size.height() - 8);
    drag(m_compositor->input(), grip, vector);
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
    const QString fault = startAll(QStringLiteral("fullscreen-shell.so"), QStringLiteral("fullscreen-shell-v1"));
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    XInput &input = m_compositor->input();

    const QRect start = geometry();
    QCOMPARE(start.size(), mainWindow().size);
    drag(input, start.topLeft() + mainWindow().bareSurface, QPoint(120, 80));
    drag(input, start.topLeft() + QPoint(mainWindow().size.width() - 8, mainWindow().size.height() - 8), QPoint(60, 40));
    input.movePointer(start.center() + QPoint(100, 100));
    QTest::qWait(300);
    QCOMPARE(geometry(), start);

    // Typing into the edit box still works.
    input.click(start.topLeft() + mainWindow().editBox.center());
    QTest::qWait(100);
    for (const char *key : {"W", "W", "W", "W"})
        input.tapKey(key);
    QTRY_VERIFY_WITH_TIMEOUT(countPixels(shown(), mainWindow().editBox.adjusted(4, 4, -4, -4), [](QRgb c) { return qGray(c) < 128; }) > 30,
                             3000);

    checkEscape();
}

QTEST_GUILESS_MAIN(WaylandE2E)
#include "tst_wayland_e2e.moc"
