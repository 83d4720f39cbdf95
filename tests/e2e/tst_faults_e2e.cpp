// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Faults that a user's desktop brings, on real X servers: no display at all or one that cannot be
// drawn on, a window destroyed by another client, a window manager that crashes, a tap (press and
// release together) on the surface or the grip, a session without a bus or a runtime directory, a
// signal during the start-up, and a paste at the entry's length limit. Each ends soundly and
// leaves no file and no process behind.

#include "appprocess.h"
#include "drag.h"
#include "mainwindowplaces.h"
#include "program.h"
#include "toplevel.h"
#include "xconnection.h"
#include "xinput.h"
#include "xserver.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <X11/Xlib.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

#include <memory>
#include <optional>

using namespace e2e;

namespace {

// An X server for one case: the one of the tests, with its window manager, or a private one
// without any.
struct TestDisplay {
    std::unique_ptr<XServer> server;
    std::unique_ptr<XConnection> x;
    std::unique_ptr<XInput> input;

    QString open(bool withWindowManager)
    {
        if (withWindowManager) {
            x = std::make_unique<XConnection>();
        } else {
            server = std::make_unique<XServer>();
            if (!server->start())
                return QStringLiteral("no private X server: ") + QString::fromLocal8Bit(server->log());
            x = std::make_unique<XConnection>(server->display().toLocal8Bit());
        }
        input = std::make_unique<XInput>(*x);
        const QString problem = endToEndProblem(*x, input.get());
        // The private server has no window manager by design.
        if (!withWindowManager && problem.contains(QLatin1String("window manager")))
            return {};
        return problem;
    }

    // The program on this screen, not yet started.
    std::unique_ptr<Program> program() const
    {
        return std::make_unique<Program>(*x, server ? server->display() : QString());
    }
};

// openbox with its stock configuration on a display of the test's own.
class Openbox {
public:
    ~Openbox() { crash(); }

    bool start(const XConnection &x, const QString &display)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config.path());
        m_process.setProcessEnvironment(env);
        m_process.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        return m_process.waitForStarted(10000) && waitUntil([&] { return x.hasWindowManager(); }, 10000)
            && x.windowManagerTakesNewWindows();
    }

    // SIGKILL: the manager ends without a word to anyone.
    void crash()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

private:
    QTemporaryDir m_config;
    QProcess m_process;
};

// Counts the requests to start a _NET_WM_MOVERESIZE of a window: they go to the root window for
// whichever client listens to its children's changes, the window manager among them.
class MoveResizeRequests {
public:
    MoveResizeRequests(const QByteArray &display, WindowId window)
        : m_x(display)
        , m_window(window)
    {
        XSelectInput(m_x.display(), m_x.root(), SubstructureNotifyMask);
        m_x.sync();
    }

    int count()
    {
        constexpr long MoveResizeCancel = 11;
        const Atom moveResize = m_x.atom("_NET_WM_MOVERESIZE");
        XSync(m_x.display(), False);
        while (XPending(m_x.display())) {
            XEvent event;
            XNextEvent(m_x.display(), &event);
            if (event.type == ClientMessage && event.xclient.message_type == moveResize
                && event.xclient.window == m_window && event.xclient.data.l[2] != MoveResizeCancel)
                ++m_count;
        }
        return m_count;
    }

private:
    XConnection m_x;
    WindowId m_window;
    int m_count = 0;
};

// Every file and folder below dir, as paths relative to it.
QStringList contentsOf(const QString &dir)
{
    QStringList found;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(dir).relativeFilePath(it.next());
    return found;
}

} // namespace

class FaultsE2E : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void withoutDisplay_data();
    void withoutDisplay();
    void windowDestroyedByAnotherClient_data();
    void windowDestroyedByAnotherClient();
    void windowManagerCrashes();
    void tapMovesNothing_data();
    void tapMovesNothing();
    void leavesNothingBehind_data();
    void leavesNothingBehind();
    void signalDuringStartup_data();
    void signalDuringStartup();
    void pasteAtTheLengthLimit();
};

void FaultsE2E::initTestCase()
{
    XConnection x;
    XInput input(x);
    const QString problem = endToEndProblem(x, &input);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void FaultsE2E::withoutDisplay_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("named");
    QTest::addColumn<int>("serverDepth"); // a private X server of this depth is DISPLAY; 0: none

    QTest::newRow("DISPLAY not set") << "xcb" << "DISPLAY" << QString() << "DISPLAY is not set" << 0;
    QTest::newRow("no X server at the display") << "xcb" << "DISPLAY" << ":4711" << "\":4711\"" << 0;
    QTest::newRow("no Wayland compositor") << "wayland" << "WAYLAND_DISPLAY" << "bigtext-none" << "bigtext-none" << 0;
    // Qt has no image format for an 8-bit visual: a window there is never painted.
    QTest::newRow("8-bit X display") << "xcb" << "DISPLAY" << QString() << "8-bit" << 8;
}

// The program cannot show its error box without a display it can draw on: it says so in one
// line, ends with the fatal status, and neither aborts nor dumps core.
void FaultsE2E::withoutDisplay()
{
    QFETCH(QString, platform);
    QFETCH(QString, variable);
    QFETCH(QString, value);
    QFETCH(QString, named);
    QFETCH(int, serverDepth);

    std::optional<XServer> server;
    if (serverDepth != 0) {
        server.emplace(serverDepth);
        QVERIFY2(server->start(), server->log().constData());
        value = server->display();
    }
    QTemporaryDir workDir;
    QVERIFY(workDir.isValid());
    AppProcess app(QStringLiteral(BIGTEXT_EXE));
    app.setEnvironment(QStringLiteral("QT_QPA_PLATFORM"), platform);
    app.unsetEnvironment(QStringLiteral("DISPLAY"));
    if (!value.isEmpty())
        app.setEnvironment(variable, value);
    app.setWorkingDirectory(workDir.path());
    // An abort would leave a core file here.
    const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
    rlimit previous{};
    getrlimit(RLIMIT_CORE, &previous);
    setrlimit(RLIMIT_CORE, &unlimited);
    const bool started = app.start();
    setrlimit(RLIMIT_CORE, &previous);
    QVERIFY(started);
    QVERIFY2(app.waitForExit(10000), "bigtext kept running without a display it can use");

    QVERIFY2(app.exitedNormally(), "bigtext aborted");
    QCOMPARE(app.exitCode(), 255);
    const QStringList lines = QString::fromLocal8Bit(app.standardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().startsWith(QLatin1String("bigtext: ")) && lines.first().contains(named), qPrintable(lines.first()));
    if (server)
        QVERIFY2(lines.first().contains(QLatin1Char('"') + server->display() + QLatin1Char('"')), qPrintable(lines.first()));
    QVERIFY2(lines.first().contains(QLatin1String("graphical display")) || platform == QLatin1String("wayland"),
             qPrintable(lines.first()));
    QCOMPARE(contentsOf(workDir.path()), QStringList());
}

void FaultsE2E::windowDestroyedByAnotherClient_data()
{
    QTest::addColumn<bool>("withWindowManager");
    QTest::newRow("window manager") << true;
    QTest::newRow("no window manager") << false;
}

// XDestroyWindow on the top-level window, as `xdotool windowclose` does: the program ends as
// after any close.
void FaultsE2E::windowDestroyedByAnotherClient()
{
    QFETCH(bool, withWindowManager);
    TestDisplay screen;
    const QString problem = screen.open(withWindowManager);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const std::unique_ptr<Program> program = screen.program();
    const QString fault = program->start();
    QVERIFY2(fault.isEmpty(), qPrintable(fault));

    program->window().destroy();
    AppProcess &app = program->process();
    QVERIFY2(app.waitForExit(5000), "bigtext stayed running without its window");
    QVERIFY(app.exitedNormally());
    QCOMPARE(app.exitCode(), 0);
}

// SIGKILL to the window manager while the program runs: its announcement stays on the root
// window, but nobody carries out a drag handed to it any more. The surface and the grip move
// and resize the window as without a manager, and once a manager runs again, it takes the
// drags over.
void FaultsE2E::windowManagerCrashes()
{
    TestDisplay screen;
    const QString problem = screen.open(false);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    Openbox openbox;
    QVERIFY2(openbox.start(*screen.x, screen.server->display()), "openbox did not start");
    const std::unique_ptr<Program> program = screen.program();
    const QString fault = program->start();
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    XInput &input = *screen.input;
    const TopLevel &window = program->window();
    MoveResizeRequests requests(screen.server->display().toLocal8Bit(), window.id());

    openbox.crash();
    QVERIFY(!screen.x->hasWindowManager());
    // The server hands the window back to the root window as the manager's connection closes.
    QTRY_COMPARE_WITH_TIMEOUT(window.frame(), window.id(), 5000);

    QRect start = program->geometry();
    const QPoint moveBy(-70, -50);
    drag(*program, input, program->toRoot(mainWindow().bareSurface), moveBy, {},
         [&] { return program->geometry() == start.translated(moveBy); });
    QCOMPARE(program->geometry(), start.translated(moveBy));
    start = program->geometry();
    const QPoint growBy(60, 40);
    const QRect grown(start.topLeft(), start.size() + QSize(growBy.x(), growBy.y()));
    drag(*program, input, start.bottomRight() - QPoint(4, 4), growBy, {}, [&] { return program->geometry() == grown; });
    QCOMPARE(program->geometry(), grown);
    QCOMPARE(requests.count(), 0);

    // A new manager takes the window over where it is, and the next drag goes to it.
    const QRect beforeSuccessor = program->geometry();
    Openbox successor;
    QVERIFY2(successor.start(*screen.x, screen.server->display()), "the second openbox did not start");
    QVERIFY2(TopLevel::waitFor(*screen.x, program->process().pid()), "the second openbox did not manage the window");
    QTRY_VERIFY_WITH_TIMEOUT(window.frame() != window.id() && program->geometry() == beforeSuccessor, 5000);
    start = program->geometry();
    drag(*program, input, program->toRoot(mainWindow().bareSurface), moveBy, {},
         [&] { return program->geometry() == start.translated(moveBy); });
    QCOMPARE(program->geometry(), start.translated(moveBy));
    QCOMPARE(requests.count(), 1);
}

void FaultsE2E::tapMovesNothing_data()
{
    QTest::addColumn<bool>("withWindowManager");
    QTest::addColumn<QPoint>("place"); // window-local; negative counts from the right or bottom
    QTest::newRow("surface, window manager") << true << mainWindow().bareSurface;
    QTest::newRow("grip, window manager") << true << QPoint(-4, -4);
    QTest::newRow("surface, no window manager") << false << mainWindow().bareSurface;
    QTest::newRow("grip, no window manager") << false << QPoint(-4, -4);
}

// A touchpad's tap sends press and release together. The window neither moves nor resizes when
// the pointer goes on afterwards, and the next press and the first Esc act as usual.
void FaultsE2E::tapMovesNothing()
{
    QFETCH(bool, withWindowManager);
    QFETCH(QPoint, place);
    TestDisplay screen;
    const QString problem = screen.open(withWindowManager);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const std::unique_ptr<Program> program = screen.program();
    const QString fault = program->start();
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    XInput &input = *screen.input;

    const QRect start = program->geometry();
    const QPoint tapped = start.topLeft()
        + QPoint(place.x() < 0 ? start.width() + place.x() : place.x(), place.y() < 0 ? start.height() + place.y() : place.y());
    input.click(tapped);
    // Whatever the tap started has been taken over before the pointer goes on, and every step
    // is handled before the next.
    QVERIFY2(program->settle(), "the tap was not handled");
    for (int i = 1; i <= 5; ++i) {
        input.movePointer(tapped - QPoint(60 * i, 40 * i));
        QVERIFY2(program->settle(), "a motion was not handled");
    }
    QCOMPARE(program->geometry(), start);
    QVERIFY2(input.waitUntilPointerFree(), "the pointer stayed grabbed after the tap");

    // The next press is not swallowed: a drag on the surface moves the window by its vector.
    const QPoint delta(-70, -50);
    drag(*program, input, program->toRoot(mainWindow().bareSurface), delta, {},
         [&] { return program->geometry() == start.translated(delta); });
    QCOMPARE(program->geometry(), start.translated(delta));

    input.tapKey("Escape");
    AppProcess &app = program->process();
    QVERIFY2(app.waitForExit(5000), "the first Esc did not close the window");
    QCOMPARE(app.exitCode(), 0);
}

void FaultsE2E::leavesNothingBehind_data()
{
    QTest::addColumn<bool>("runtimeDir");
    QTest::newRow("no session bus") << true;
    QTest::newRow("no session bus, no runtime directory") << false;
}

// A bare X session (a terminal over ssh -X, say): no bus daemon is started, and no file is
// written under HOME or the temporary directory.
void FaultsE2E::leavesNothingBehind()
{
    QFETCH(bool, runtimeDir);
    // A display of its own: a bus autolaunched for a display is found again by later runs there.
    TestDisplay screen;
    const QString problem = screen.open(false);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QTemporaryDir home, temp, runtime;
    QVERIFY(home.isValid() && temp.isValid() && runtime.isValid());
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const std::unique_ptr<Program> program = screen.program();
    AppProcess &app = program->process();
    app.setEnvironment(QStringLiteral("HOME"), home.path());
    app.setEnvironment(QStringLiteral("TMPDIR"), temp.path());
    app.unsetEnvironment(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    app.unsetEnvironment(QStringLiteral("XDG_CONFIG_HOME"));
    app.unsetEnvironment(QStringLiteral("XDG_CACHE_HOME"));
    app.unsetEnvironment(QStringLiteral("XDG_DATA_HOME"));
    if (runtimeDir)
        app.setEnvironment(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    else
        app.unsetEnvironment(QStringLiteral("XDG_RUNTIME_DIR"));
    app.setWorkingDirectory(temp.path());
    const QString fault = program->start();
    QVERIFY2(fault.isEmpty(), qPrintable(fault));

    // Without a window manager the keyboard follows the pointer.
    screen.input->movePointer(program->geometry().center());
    QVERIFY2(program->settle(), "the pointer's arrival was not handled");
    screen.input->tapKey("Escape");
    QVERIFY(app.waitForExit(5000));
    QCOMPARE(app.exitCode(), 0);
    // A bus daemon would have been started while the program ran and carries its mark; nothing
    // else on the machine is looked at.
    QCOMPARE(app.markedProcesses(), QList<qint64>());
    QCOMPARE(contentsOf(home.path()), QStringList());
    QCOMPARE(contentsOf(temp.path()), QStringList());
    QCOMPARE(contentsOf(runtime.path()), QStringList());
    QVERIFY2(!app.standardError().contains("XDG_RUNTIME_DIR"), app.standardError().constData());
}

void FaultsE2E::signalDuringStartup_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

// Without XDG_RUNTIME_DIR the program keeps a private runtime directory in TMPDIR while the
// toolkit starts. A signal that ends the process in that time removes it too, and the process
// still ends by that signal.
void FaultsE2E::signalDuringStartup()
{
    QFETCH(int, signalNumber);
    TestDisplay screen;
    const QString problem = screen.open(false);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // A signal ignored here (a test started in the background of a shell) would be ignored by the
    // program too; it is to have its ordinary effect there.
    struct sigaction current {};
    sigaction(signalNumber, nullptr, &current);
    if (current.sa_handler == SIG_IGN)
        std::signal(signalNumber, SIG_DFL);

    // The directory lives for a part of the start-up only; tries that miss it prove nothing and
    // are made again.
    int caught = 0;
    for (int attempt = 0; attempt < 40 && caught < 3; ++attempt) {
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        AppProcess app(QStringLiteral(BIGTEXT_EXE));
        app.setEnvironment(QStringLiteral("DISPLAY"), screen.server->display());
        app.setEnvironment(QStringLiteral("TMPDIR"), temp.path());
        app.unsetEnvironment(QStringLiteral("XDG_RUNTIME_DIR"));
        QVERIFY(app.start());
        bool seen = false;
        const QDeadlineTimer deadline(10000);
        while (!seen && app.isRunning() && !deadline.hasExpired()) {
            seen = !contentsOf(temp.path()).isEmpty();
            if (!seen)
                QThread::usleep(200);
        }
        if (!seen)
            continue;
        app.signal(signalNumber);
        QVERIFY2(app.waitForExit(10000), "bigtext kept running after the signal");
        QVERIFY2(!app.exitedNormally(), "bigtext did not end by the signal");
        const QStringList left = contentsOf(temp.path());
        QVERIFY2(left.isEmpty(), qPrintable(QStringLiteral("left in TMPDIR: ") + left.join(QStringLiteral(", "))));
        ++caught;
    }
    QVERIFY2(caught > 0, "the signal never came while the runtime directory existed");
}

// Pasting 32766 letters and an emoji: the emoji does not fit whole, so none of it is kept, and
// the text copied back out of the entry is the letters alone.
void FaultsE2E::pasteAtTheLengthLimit()
{
    XConnection x;
    XInput input(x);
    Program program(x);
    const QString fault = program.start();
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    AppProcess &app = program.process();

    const QString letters(32766, QLatin1Char('a'));
    QGuiApplication::clipboard()->setText(letters + QStringLiteral("\U0001F600"));
    input.click(program.toRoot(mainWindow().editBox.center()));
    // The keys must not overtake the click, which the window manager holds until it has seen it.
    QVERIFY2(program.settle(), "the click was not handled");
    input.tapKey("v", Qt::ControlModifier);
    // The paste fetches the clipboard from this process, which answers while it waits.
    QVERIFY2(program.settle(), "the paste was not handled");
    input.tapKey("a", Qt::ControlModifier);
    input.tapKey("c", Qt::ControlModifier);
    QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::clipboard()->text().size(), letters.size(), 5000);
    QCOMPARE(QGuiApplication::clipboard()->text(), letters);

    input.tapKey("Escape");
    QVERIFY(app.waitForExit(5000));
    QCOMPARE(app.exitCode(), 0);
}

QTEST_MAIN(FaultsE2E)
#include "tst_faults_e2e.moc"
