// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

// bigtext as a user installs it: the Debian package installed with apt-get on this machine, the
// program started through its desktop entry with gio launch (as a menu does), looked at on the X
// server, ended with Esc, and the package removed again. Needs root; CI runs as root on a
// throwaway machine.

#include "toplevel.h"
#include "xconnection.h"
#include "xinput.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <optional>

#include <csignal>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace e2e;

namespace {

constexpr QSize WindowSize(528, 166);
const QString DesktopEntry = QStringLiteral("/usr/share/applications/" BIGTEXT_APP_ID ".desktop");

struct Run {
    int exitCode = -1;
    QString output;
};

Run run(const QString &program, const QStringList &arguments, int timeoutMs = 600000)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (!p.waitForFinished(timeoutMs))
        return {-1, QStringLiteral("%1 did not finish: %2").arg(program, p.errorString())};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAll())};
}

// dpkg's state of the bigtext package: "installed", "config-files", ...; "not-installed" also
// when dpkg does not know it at all.
QString packageStatus()
{
    QProcess p;
    p.start(QStringLiteral("dpkg-query"), {QStringLiteral("-W"), QStringLiteral("-f=${db:Status-Status}"), QStringLiteral("bigtext")});
    p.waitForFinished(30000);
    const QString status = QString::fromLatin1(p.readAllStandardOutput()).trimmed();
    return p.exitCode() != 0 || status.isEmpty() ? QStringLiteral("not-installed") : status;
}

// apt-get waits for the package database while another apt-get holds it.
Run aptGet(QStringList arguments)
{
    arguments.prepend(QStringLiteral("DPkg::Lock::Timeout=600"));
    arguments.prepend(QStringLiteral("-o"));
    arguments.prepend(QStringLiteral("-q"));
    arguments.prepend(QStringLiteral("-y"));
    return run(QStringLiteral("apt-get"), arguments);
}

// A value of the desktop entry's main group.
QString entryValue(const QString &path, const QString &key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString prefix = key + QLatin1Char('=');
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    return {};
}

// The processes named bigtext whose parent is this test.
QList<qint64> ownBigtextChildren()
{
    QList<qint64> pids;
    const QString self = QString::number(getpid());
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromLatin1(status.readAll());
        if (text.contains(QLatin1String("Name:\tbigtext\n")) && text.contains(QStringLiteral("\nPPid:\t%1\n").arg(self)))
            pids.append(pid);
    }
    return pids;
}

QByteArray environmentOf(qint64 pid, const QByteArray &name)
{
    QFile file(QStringLiteral("/proc/%1/environ").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &entry : file.readAll().split('\0'))
        if (entry.startsWith(name + '='))
            return entry.mid(name.size() + 1);
    return {};
}

// Waits for a child to end; its wait status, or nothing if it is still running.
std::optional<int> waitForChild(qint64 pid, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        int status = 0;
        if (waitpid(pid_t(pid), &status, WNOHANG) == pid)
            return status;
        if (timer.elapsed() > timeoutMs)
            return std::nullopt;
        QTest::qWait(20);
    }
}

} // namespace

class InstallE2E : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void installPutsTheProgramInPlace();
    void startsThroughTheDesktopEntryAndEndsWithEsc();
    void removingLeavesNothing();

private:
    QString m_deb;
    QStringList m_packageFiles;
    bool m_installedByUs = false;
    qint64 m_appPid = 0;
};

void InstallE2E::initTestCase()
{
    if (geteuid() != 0)
        QSKIP("installing the package needs root: run this test as root (CI does) to include it");
    if (packageStatus() != QLatin1String("not-installed"))
        QSKIP(qPrintable(QStringLiteral("a bigtext package is on this machine already (%1); this test installs and "
                                        "removes its own and leaves that one alone")
                             .arg(packageStatus())));

    const QFileInfoList debs = QDir(QStringLiteral(BIGTEXT_PACKAGE_DIR)).entryInfoList({QStringLiteral("bigtext_*.deb")}, QDir::Files);
    QVERIFY2(debs.size() == 1, "expected one bigtext package in " BIGTEXT_PACKAGE_DIR ": the package_build test makes it");
    m_deb = debs.first().absoluteFilePath();

    // The program that gio launch starts is its child; when gio ends, this process becomes the
    // program's parent and can read its exit status.
    QCOMPARE(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
}

// A test that failed with the program running leaves nothing running behind it.
void InstallE2E::cleanup()
{
    if (m_appPid > 0) {
        kill(pid_t(m_appPid), SIGKILL);
        waitForChild(m_appPid, 5000);
        m_appPid = 0;
    }
}

void InstallE2E::cleanupTestCase()
{
    if (m_installedByUs && packageStatus() != QLatin1String("not-installed"))
        aptGet({QStringLiteral("purge"), QStringLiteral("bigtext")});
}

void InstallE2E::installPutsTheProgramInPlace()
{
    const Run install = aptGet({QStringLiteral("install"), QStringLiteral("--no-install-recommends"), m_deb});
    m_installedByUs = true;
    QVERIFY2(install.exitCode == 0, qPrintable(install.output));
    QCOMPARE(packageStatus(), QStringLiteral("installed"));

    const Run list = run(QStringLiteral("dpkg"), {QStringLiteral("-L"), QStringLiteral("bigtext")});
    QCOMPARE(list.exitCode, 0);
    for (const QString &path : list.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (QFileInfo(path).isFile())
            m_packageFiles.append(path);
    QVERIFY2(m_packageFiles.contains(QLatin1String("/usr/bin/bigtext")), qPrintable(m_packageFiles.join(u' ')));
    QVERIFY(QFileInfo(QStringLiteral("/usr/bin/bigtext")).isExecutable());
    QVERIFY2(m_packageFiles.contains(DesktopEntry), qPrintable(m_packageFiles.join(u' ')));
    QVERIFY(m_packageFiles.contains(QStringLiteral("/usr/share/icons/hicolor/48x48/apps/" BIGTEXT_APP_ID ".png")));
}

void InstallE2E::startsThroughTheDesktopEntryAndEndsWithEsc()
{
    QVERIFY2(packageStatus() == QLatin1String("installed"), "the package is not installed");
    XConnection x;
    XInput input(x);
    const QString problem = endToEndProblem(x, &input);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    QProcess gio;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    gio.setProcessEnvironment(env);
    gio.setProcessChannelMode(QProcess::MergedChannels);
    gio.start(QStringLiteral("gio"), {QStringLiteral("launch"), DesktopEntry});
    QVERIFY2(gio.waitForFinished(10000), "gio launch did not return");
    QVERIFY2(gio.exitStatus() == QProcess::NormalExit && gio.exitCode() == 0, qPrintable(QString::fromLocal8Bit(gio.readAll())));

    QList<qint64> pids;
    QTRY_VERIFY_WITH_TIMEOUT(!(pids = ownBigtextChildren()).isEmpty(), 5000);
    QCOMPARE(pids.size(), 1);
    m_appPid = pids.first();

    // The installed program, started for the installed entry.
    QCOMPARE(QFileInfo(QStringLiteral("/proc/%1/exe").arg(m_appPid)).symLinkTarget(), QStringLiteral("/usr/bin/bigtext"));
    QCOMPARE(environmentOf(m_appPid, "GIO_LAUNCHED_DESKTOP_FILE_PID"), QByteArray::number(m_appPid));

    const std::optional<TopLevel> window = TopLevel::waitFor(x, m_appPid);
    QVERIFY2(window, "no window of the installed bigtext appeared");
    const QSize screen = x.screenSize();
    QTRY_COMPARE_WITH_TIMEOUT(window->geometry(),
                              QRect(QPoint((screen.width() - WindowSize.width()) / 2, (screen.height() - WindowSize.height()) / 2),
                                    WindowSize),
                              5000);
    // The taskbar matches the window to the entry by its class.
    const QStringList wmClass = window->wmClass();
    QCOMPARE(wmClass.size(), 2);
    QCOMPARE(wmClass.at(1), entryValue(DesktopEntry, QStringLiteral("StartupWMClass")));
    QTRY_VERIFY_WITH_TIMEOUT(!window->iconSizes().empty(), 5000);
    // Painted: the edit box is white.
    QTRY_COMPARE_WITH_TIMEOUT(window->grab().pixel(32 + 232, 48 + 16), qRgb(255, 255, 255), 5000);

    QTRY_VERIFY_WITH_TIMEOUT(window->hasInputFocus(), 5000);
    input.tapKey("Escape");
    const std::optional<int> status = waitForChild(m_appPid, 5000);
    QVERIFY2(status, "Esc did not end the program");
    m_appPid = 0;
    QVERIFY(WIFEXITED(*status));
    QCOMPARE(WEXITSTATUS(*status), 0);
}

void InstallE2E::removingLeavesNothing()
{
    QVERIFY2(!m_packageFiles.isEmpty(), "the package was not installed");
    const Run purge = aptGet({QStringLiteral("purge"), QStringLiteral("bigtext")});
    QVERIFY2(purge.exitCode == 0, qPrintable(purge.output));
    QCOMPARE(packageStatus(), QStringLiteral("not-installed"));

    QStringList left;
    for (const QString &path : std::as_const(m_packageFiles))
        if (QFileInfo::exists(path))
            left.append(path);
    QVERIFY2(left.isEmpty(), qPrintable(left.join(u' ')));
    QVERIFY(!QFileInfo::exists(QStringLiteral("/usr/share/doc/bigtext")));
    QVERIFY(ownBigtextChildren().isEmpty());
}

QTEST_GUILESS_MAIN(InstallE2E)
#include "tst_install_e2e.moc"
