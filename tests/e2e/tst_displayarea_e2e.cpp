// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The layout following sizes that the window system gives the window: a resize requested by
// another client, and minimising then restoring.

#include "mainwindowplaces.h"
#include "program.h"
#include "xconnection.h"
#include "xinput.h"

#include <QTest>

#include <memory>

using namespace e2e;

namespace {

// The grip's stripes are white where they are fully opaque; nothing else on the bare surface is.
int nearWhite(const QImage &image, const QRect &area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += qGray(image.pixel(x, y)) >= 250;
    return n;
}

} // namespace

class DisplayAreaE2E : public QObject {
    Q_OBJECT

    std::unique_ptr<XConnection> m_x;
    std::unique_ptr<Program> m_program;

    QSize m_before; // the size before the change under test

    const TopLevel &window() const { return m_program->window(); }

    // The grip in the bottom-right corner, and the surface everywhere else near the corner.
    bool laidOutFor(QSize size) const
    {
        const QImage shown = window().grab();
        if (shown.size() != size)
            return false;
        const QRect grip = mainWindow().gripAt(size);
        const QRgb face = shown.pixel(mainWindow().bareSurface);
        const QRect all = shown.rect();
        // The stripes in the corner, the bare surface just left of the grip's bottom row, and
        // nothing of the grip where it was before the size changed.
        return nearWhite(shown, grip.intersected(all)) >= 20
            && (grip.left() < 1 || shown.pixel(grip.left() - 1, grip.bottom()) == face)
            && (m_before.isEmpty() || m_before == size || !all.contains(QPoint(m_before.width() - 2, m_before.height() - 2))
                || shown.pixel(m_before.width() - 2, m_before.height() - 2) == face);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_x = std::make_unique<XConnection>();
        const QString problem = endToEndProblem(*m_x);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    void init()
    {
        m_program = std::make_unique<Program>(*m_x);
        const QString fault = m_program->start();
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QTRY_VERIFY_WITH_TIMEOUT(laidOutFor(mainWindow().size), 5000);
    }

    void cleanup()
    {
        m_program.reset();
    }

    void resizeByAnotherClient_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("larger") << QSize(900, 420);
        QTest::newRow("narrower than the panel") << QSize(250, 160);
    }
    void resizeByAnotherClient()
    {
        QFETCH(QSize, size);
        m_before = mainWindow().size;
        window().requestResize(size);
        QTRY_COMPARE_WITH_TIMEOUT(window().geometry().size(), size, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(laidOutFor(size), 5000);
    }

    void minimiseThenRestore()
    {
        window().requestResize(QSize(640, 240));
        QTRY_VERIFY_WITH_TIMEOUT(laidOutFor(QSize(640, 240)), 5000);
        window().requestMinimise();
        QTRY_VERIFY_WITH_TIMEOUT(!window().isViewable(), 5000);
        QVERIFY(window().states().contains(QLatin1String("_NET_WM_STATE_HIDDEN")));
        window().requestActivate();
        QTRY_VERIFY_WITH_TIMEOUT(window().isViewable(), 5000);
        QCOMPARE(window().geometry().size(), QSize(640, 240));
        QTRY_VERIFY_WITH_TIMEOUT(laidOutFor(QSize(640, 240)), 5000);
        QVERIFY(m_program->process().isRunning());
    }
};

QTEST_GUILESS_MAIN(DisplayAreaE2E)
#include "tst_displayarea_e2e.moc"
