// Faults that a user's desktop brings, on real X servers: no display at all, a window destroyed by
// another client, a tap (press and release together) on the surface or the grip, a session
// without a bus or a runtime directory, and a paste at the entry's length limit. Each ends
// soundly and leaves no file and no process behind.

#include "appprocess.h"
#include "drag.h"
#include "mainwindowplaces.h"
#include "program.h"
#include "toplevel.h"
#include "xconnection.h"
#include "xinput.h"
#include "xserver.h"

#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <unistd.h>

#include <memory>
#include <optional>

using namespace e2e;

namespace {

// An X server for one case: the one of the tests, with its window manager, or a private one
// without any.
struct Screen {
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

// Process start times in clock ticks since boot, from /proc.
std::optional<unsigned long long> startTimeOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = stat.readAll();
    // The fields after the command, which is in parentheses and may hold spaces.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 20)
        return std::nullopt;
    return fields.at(19).toULongLong();
}

qint64 parentOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2).split(' ').value(1).toLongLong();
}

// Daemons started no earlier than the given start time and left running: processes that are not
// this test's own and were orphaned, or that belong to D-Bus.
QStringList processesStartedSince(unsigned long long since)
{
    QStringList found;
    const qint64 self = QCoreApplication::applicationPid();
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid || pid == self)
            continue;
        const std::optional<unsigned long long> started = startTimeOf(pid);
        if (!started || *started < since)
            continue;
        bool ours = false;
        for (qint64 p = parentOf(pid); p > 1 && !ours; p = parentOf(p))
            ours = p == self;
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        if (ours || !comm.open(QIODevice::ReadOnly))
            continue;
        const QString name = QString::fromLocal8Bit(comm.readAll().trimmed());
        if (parentOf(pid) == 1 || name.startsWith(QLatin1String("dbus")))
            found << name + QStringLiteral(" (%1)").arg(pid);
    }
    return found;
}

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
    void tapMovesNothing_data();
    void tapMovesNothing();
    void leavesNothingBehind_data();
    void leavesNothingBehind();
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

    QTest::newRow("DISPLAY not set") << "xcb" << "DISPLAY" << QString() << "DISPLAY is not set";
    QTest::newRow("no X server at the display") << "xcb" << "DISPLAY" << ":4711" << "\":4711\"";
    QTest::newRow("no Wayland compositor") << "wayland" << "WAYLAND_DISPLAY" << "bigtext-none" << "bigtext-none";
}

// The program cannot show its error box without a display: it says so in one line, ends with the
// fatal status, and neither aborts nor dumps core.
void FaultsE2E::withoutDisplay()
{
    QFETCH(QString, platform);
    QFETCH(QString, variable);
    QFETCH(QString, value);
    QFETCH(QString, named);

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
    QVERIFY2(app.waitForExit(10000), "bigtext kept running without a display");

    QVERIFY2(app.exitedNormally(), "bigtext aborted");
    QCOMPARE(app.exitCode(), 255);
    const QStringList lines = QString::fromLocal8Bit(app.standardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().startsWith(QLatin1String("bigtext: ")) && lines.first().contains(named), qPrintable(lines.first()));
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
    Screen screen;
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
    Screen screen;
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
    for (int i = 1; i <= 5; ++i) {
        input.movePointer(tapped - QPoint(60 * i, 40 * i));
        QTest::qWait(60);
    }
    QTest::qWait(300);
    QCOMPARE(program->geometry(), start);
    QVERIFY2(input.waitUntilPointerFree(), "the pointer stayed grabbed after the tap");

    // The next press is not swallowed: a drag on the surface moves the window by its vector.
    const QPoint delta(-70, -50);
    drag(input, program->toRoot(mainWindow().bareSurface), delta, {},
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
    Screen screen;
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
    const std::optional<unsigned long long> started = startTimeOf(app.pid());
    QVERIFY(started);

    // Without a window manager the keyboard follows the pointer.
    screen.input->movePointer(program->geometry().center());
    QTest::qWait(50);
    screen.input->tapKey("Escape");
    QVERIFY(app.waitForExit(5000));
    QCOMPARE(app.exitCode(), 0);
    QTest::qWait(200); // a daemon started at exit has had time to show
    QCOMPARE(processesStartedSince(*started), QStringList());
    QCOMPARE(contentsOf(home.path()), QStringList());
    QCOMPARE(contentsOf(temp.path()), QStringList());
    QCOMPARE(contentsOf(runtime.path()), QStringList());
    QVERIFY2(!app.standardError().contains("XDG_RUNTIME_DIR"), app.standardError().constData());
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
    QTest::qWait(100);
    input.tapKey("v", Qt::ControlModifier);
    QTest::qWait(300);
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
