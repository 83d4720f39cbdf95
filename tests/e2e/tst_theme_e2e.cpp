// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Every text of the window reads under the desktop's theme: in the default look and under Qt's
// gtk3 platform theme with GTK's dark Adwaita, the text of the panel (its caption, the label, the
// edit box, the button, and the picker's swatch in its field) and the confirmed text in its
// default colour keep a WCAG contrast of at least 4.5:1 against what lies beneath them. Measured
// from the server's pixels: in each place, the ground is the colour most pixels have, the ink the
// pixel that stands out most from it (the core of a stroke, not its smoothed edge).

#include "desktop.h"
#include "mainwindowplaces.h"
#include "program.h"
#include "xinput.h"

#include "kit/controls.h"

#include <QHash>
#include <QTest>

#include <memory>

using namespace e2e;

namespace {

struct Measure {
    QColor ground;
    QColor ink;
    double contrast = 1;
};

Measure measure(const QImage &image, const QRect &area)
{
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000];
    Measure m;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            m.ground = QColor::fromRgb(it.key());
        }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double c = kit::contrastRatio(QColor::fromRgb(it.key()), m.ground);
        if (c > m.contrast) {
            m.contrast = c;
            m.ink = QColor::fromRgb(it.key());
        }
    }
    return m;
}

QString describe(const char *what, const Measure &m)
{
    return QStringLiteral("%1: ink %2 on %3, %4:1")
        .arg(QLatin1String(what), m.ink.name(), m.ground.name())
        .arg(m.contrast, 0, 'f', 2);
}

} // namespace

class ThemeE2E : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyTextReads_data();
    void everyTextReads();

private:
    std::unique_ptr<Desktop> m_desktop;
};

void ThemeE2E::initTestCase()
{
    m_desktop = std::make_unique<Desktop>();
    const QString fault = m_desktop->start();
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void ThemeE2E::everyTextReads_data()
{
    QTest::addColumn<QString>("platformTheme");
    QTest::addColumn<QString>("gtkTheme");
    QTest::addColumn<bool>("dark");
    QTest::newRow("default look") << QString() << QString() << false;
    QTest::newRow("gtk3, Adwaita dark") << QStringLiteral("gtk3") << QStringLiteral("Adwaita:dark") << true;
}

void ThemeE2E::everyTextReads()
{
    QFETCH(QString, platformTheme);
    QFETCH(QString, gtkTheme);
    QFETCH(bool, dark);

    Program program(m_desktop->x(), m_desktop->display());
    m_desktop->applyTo(program.process());
    if (!platformTheme.isEmpty())
        program.process().setEnvironment(QStringLiteral("QT_QPA_PLATFORMTHEME"), platformTheme);
    if (!gtkTheme.isEmpty())
        program.process().setEnvironment(QStringLiteral("GTK_THEME"), gtkTheme);
    const QString fault = program.start();
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    // The theme is in force: a dark face under the dark theme, a light one otherwise.
    const double faceOnBlack = kit::contrastRatio(QColor::fromRgb(program.face()), Qt::black);
    QVERIFY2(dark ? faceOnBlack < 3 : faceOnBlack > 10, qPrintable(QColor::fromRgb(program.face()).name()));

    const MainWindowPlaces &places = mainWindow();
    m_desktop->input().click(program.toRoot(places.editBox.center()));
    QVERIFY(m_desktop->input().type(QStringLiteral("Big 大字")));
    // The typed text is in the box once its ink shows.
    QVERIFY(waitUntil([&] { return measure(program.screen(), places.editBox.adjusted(4, 4, -4, -4)).contrast > 2; }, 10000));

    const QImage panel = program.screen();
    const struct {
        const char *what;
        QRect area;
    } texts[] = {
        // The caption sits in the frame's top edge from 10 pixels in; the frame line beside it
        // is left out.
        {"caption", QRect(places.panel.left() + 12, places.panel.top() + 2, 170, 10)},
        {"label", places.caption},
        {"edit box", places.editBox.adjusted(4, 4, -4, -4)},
        {"button", places.button.adjusted(5, 5, -5, -5)},
        {"picker", places.picker.adjusted(2, 2, -places.picker.width() / 2, -2)},
    };
    QStringList seen;
    for (const auto &t : texts) {
        const Measure m = measure(panel, t.area);
        seen.append(describe(t.what, m));
        QVERIFY2(m.contrast >= kit::MinTextContrast, qPrintable(seen.join(QStringLiteral("; "))));
    }

    // Confirmed in the picker's colour as it starts (black, the label's default colour).
    m_desktop->input().click(program.toRoot(places.button.center()));
    const QRect shown(0, 40, places.size.width() - places.gripSize.width() - 4, places.size.height() - 50);
    QVERIFY(waitUntil([&] { return measure(program.screen(), places.panel).ground == QColor::fromRgb(program.face())
                                   && measure(program.screen(), shown).contrast > 1.2; }, 10000));
    const Measure confirmed = measure(program.screen(), shown);
    seen.append(describe("confirmed text", confirmed));
    QVERIFY2(confirmed.ground == QColor::fromRgb(program.face()), qPrintable(seen.join(QStringLiteral("; "))));
    QVERIFY2(confirmed.contrast >= kit::MinTextContrast, qPrintable(seen.join(QStringLiteral("; "))));
    qInfo("%s", qPrintable(seen.join(QStringLiteral("; "))));

    m_desktop->input().tapKey("Escape");
    QVERIFY(program.process().waitForExit(10000));
}

QTEST_GUILESS_MAIN(ThemeE2E)
#include "tst_theme_e2e.moc"
