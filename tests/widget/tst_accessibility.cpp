// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window as assistive technology sees it through Qt's accessibility interfaces: the
// roles, names, values and relations of its controls, the events a screen reader announces
// (the display label's new text, the picker's new value, the palette's hot item), and where the
// keyboard focus goes once the input panel has gone.

#include "mainwindow/colorpicker/colordialog.h"
#include "mainwindow/colorpicker/palettemodel.h"
#include "mainwindow/colorpicker/palettepopup.h"
#include "mainwindow/colorpicker/pickerwidget.h"
#include "mainwindow/mainwindow.h"

#include <QAccessible>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QApplication>
#include <QColorDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

using namespace mainwindow;

namespace {

// The events of one kind that Qt raised, each with the name its object had when it was raised.
struct Announcement {
    QAccessible::Event type;
    QObject *object;
    QString name;
    QString value;
};
QList<Announcement> announcements;

void recordEvent(QAccessibleEvent *event)
{
    QAccessibleInterface *iface = event->accessibleInterface();
    Announcement a{event->type(), event->object(), iface ? iface->text(QAccessible::Name) : QString(), {}};
    if (event->type() == QAccessible::ValueChanged)
        a.value = static_cast<QAccessibleValueChangeEvent *>(event)->value().toString();
    announcements.append(a);
}

QStringList namesOf(QAccessible::Event type, QObject *object = nullptr)
{
    QStringList names;
    for (const Announcement &a : announcements)
        if (a.type == type && (!object || a.object == object))
            names.append(a.name);
    return names;
}

QAccessibleInterface *a11y(QObject *o) { return QAccessible::queryAccessibleInterface(o); }

QObjectList labelsOf(QObject *o)
{
    QObjectList labels;
    for (const auto &[iface, relation] : a11y(o)->relations(QAccessible::Label))
        labels.append(iface->object());
    return labels;
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

    std::unique_ptr<kit::Window> m_window;

    // The controls the handlers work on, as the load kept them with the window.
    const Controls &c() { return *Controls::of(*m_window); }
    colorpicker::PickerWidget *picker() { return static_cast<colorpicker::PickerWidget *>(c().picker.widget()); }

    colorpicker::PalettePopup *openPalette()
    {
        QAccessibleInterface *iface = a11y(picker());
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        colorpicker::PalettePopup *palette = picker()->palette();
        if (palette && !QTest::qWaitForWindowExposed(palette))
            return nullptr;
        return palette;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QAccessible::installUpdateHandler(recordEvent);
        // Qt raises events only while a client of its accessibility bridge listens; here the
        // test is that client.
        QPlatformAccessibility *platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
        QVERIFY(platform);
        platform->setActive(true);
        QVERIFY(QAccessible::isActive());
    }

    void init()
    {
        kit::LoadResult r = load();
        QCOMPARE(int(r.error), int(kit::LoadError::None));
        m_window = std::move(r.window);
        QVERIFY(Controls::of(*m_window));
        QVERIFY(QTest::qWaitForWindowExposed(m_window->widget()));
        m_window->widget()->activateWindow();
        QTRY_VERIFY(m_window->widget()->isActiveWindow());
        announcements.clear();
    }

    void cleanup()
    {
        m_window.reset();
        QTRY_VERIFY(!QApplication::activePopupWidget());
    }

    void rolesAndNames_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        QTest::newRow("display label") << "透明标签1" << int(QAccessible::StaticText) << "透明标签";
        QTest::newRow("grip") << "图片框1" << int(QAccessible::Grip) << "调整窗口大小";
        QTest::newRow("edit box") << "编辑框1" << int(QAccessible::EditableText) << "编辑框内输入内容后点击确认即可";
        QTest::newRow("picker") << "颜色选择器1" << int(QAccessible::ComboBox) << "黑色";
        QTest::newRow("caption") << "标签1" << int(QAccessible::StaticText) << "字体颜色修改为：";
        QTest::newRow("button") << "按钮1" << int(QAccessible::Button) << "确认";
        // The caption without the underscores that stand for a blank.
        QTest::newRow("group box") << "分组框1" << int(QAccessible::Grouping) << "编辑框内输入内容后点击确认即可";
    }

    // The window is named after the program, while its title stays empty.
    void windowIsNamedAfterTheProgram()
    {
        QWidget *top = m_window->widget();
        QCOMPARE(top->windowTitle(), QString());
        QVERIFY(!QCoreApplication::applicationName().isEmpty());
        QCOMPARE(a11y(top)->text(QAccessible::Name), QCoreApplication::applicationName());
    }

    // A window destroyed while it is open takes the accessible interfaces of all its widgets with
    // it. One left in Qt's cache would be handed out for the next widget of the same class made at
    // the same address, with no widget behind it.
    void interfacesGoWithTheWindow()
    {
        QWidget *top = m_window->widget();
        QWidgetList widgets = top->findChildren<QWidget *>();
        widgets.append(top);
        std::vector<QAccessible::Id> ids;
        for (QWidget *w : std::as_const(widgets))
            if (QAccessibleInterface *iface = a11y(w))
                ids.push_back(QAccessible::uniqueId(iface));
        QVERIFY(ids.size() > 9);
        m_window.reset();
        for (QAccessible::Id id : ids)
            QVERIFY2(!QAccessible::accessibleInterface(id), "an interface outlived its widget");
    }

    void rolesAndNames()
    {
        QFETCH(QString, control);
        QFETCH(int, role);
        QFETCH(QString, name);
        QAccessibleInterface *iface = a11y(m_window->find(control.toStdString())->widget());
        QVERIFY(iface);
        QCOMPARE(int(iface->role()), role);
        QCOMPARE(iface->text(QAccessible::Name), name);
    }

    void pickerIsLabelledByTheCaption()
    {
        QAccessibleInterface *pickerIface = a11y(picker());
        QAccessibleInterface *captionIface = a11y(c().caption.widget());
        QCOMPARE(pickerIface->text(QAccessible::Value), QStringLiteral("黑色"));

        // Qt also counts the group box as a label of everything in it.
        QCOMPARE(labelsOf(picker()), (QObjectList{c().caption.widget(), c().panel.widget()}));
        const auto labelled = captionIface->relations(QAccessible::Labelled);
        QCOMPARE(labelled.size(), 1);
        QCOMPARE(labelled.first().first->object(), picker());
        // The caption labels nothing else.
        QCOMPARE(labelsOf(c().confirmButton.widget()), QObjectList{c().panel.widget()});
        QCOMPARE(labelsOf(c().entry.widget()), QObjectList{c().panel.widget()});

        QVERIFY(pickerIface->actionInterface());
        QVERIFY(pickerIface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        QVERIFY(pickerIface->state().hasPopup);
        QVERIFY(pickerIface->state().focused);

        // A screen reader reads a combo box's shown value from its text.
        QAccessibleTextInterface *text = pickerIface->textInterface();
        QVERIFY(text);
        QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("黑色"));
        QCOMPARE(pickerIface->childCount(), 0);
    }

    void confirmAnnouncesTheTextAndFocusesIt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("text") << QStringLiteral("Hi 大字");
        QTest::newRow("empty") << QString();
    }

    void confirmAnnouncesTheTextAndFocusesIt()
    {
        QFETCH(QString, text);
        QWidget *label = c().display.widget();
        static_cast<QLineEdit *>(c().entry.widget())->setText(text);
        QWidget *button = c().confirmButton.widget();
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
        QVERIFY(!c().panel.isVisible());

        QAccessibleInterface *iface = a11y(label);
        QCOMPARE(iface->text(QAccessible::Name), text);
        QVERIFY(iface->textInterface());
        QCOMPARE(iface->textInterface()->text(0, iface->textInterface()->characterCount()), text);
        QVERIFY(!iface->state().invisible);
        QCOMPARE(namesOf(QAccessible::NameChanged, label), QStringList{text});

        // The focus is on the label, which a screen reader then reads; it draws nothing for it.
        QTRY_COMPARE(QApplication::focusWidget(), label);
        QVERIFY(iface->state().focused);
        QVERIFY(namesOf(QAccessible::Focus, label).contains(text));

        // Another window takes the activation and gives it back: the label has the focus again.
        {
            QWidget other;
            other.show();
            other.activateWindow();
            QTRY_VERIFY(other.isActiveWindow());
        }
        m_window->widget()->activateWindow();
        QTRY_VERIFY(m_window->widget()->isActiveWindow());
        QTRY_COMPARE(QApplication::focusWidget(), label);

        // Esc still closes the window.
        QPointer<QWidget> top = m_window->widget();
        QTest::keyClick(label, Qt::Key_Escape);
        QTRY_VERIFY(!top);
    }

    void paletteAnnouncesTheHotItem()
    {
        colorpicker::PalettePopup *palette = openPalette();
        QVERIFY(palette);
        QVERIFY(a11y(picker())->state().expanded);
        QAccessibleInterface *list = a11y(palette);
        QCOMPARE(int(list->role()), int(QAccessible::List));
        QCOMPARE(list->childCount(), colorpicker::CellCount + 1);
        QCOMPARE(list->child(12)->text(QAccessible::Name), QStringLiteral("红色"));
        QCOMPARE(list->child(colorpicker::CustomItem)->text(QAccessible::Name), QStringLiteral("其它颜色..."));
        QCOMPARE(list->indexOfChild(list->child(12)), 12);
        QCOMPARE(list->child(12)->parent(), list);
        QVERIFY(list->child(0)->state().selected);
        QVERIFY(!list->focusChild());
        // The list is the open picker's child, so that it has a place in the tree.
        QCOMPARE(list->parent(), a11y(picker()));
        QCOMPARE(a11y(picker())->childCount(), 1);
        QCOMPARE(a11y(picker())->child(0), list);
        QCOMPARE(a11y(picker())->indexOfChild(list), 0);

        // Black is selected: the first arrow makes it hot, the others walk from there.
        const QList<std::pair<Qt::Key, QString>> walk{
            {Qt::Key_Right, QStringLiteral("黑色")}, {Qt::Key_Right, QStringLiteral("藏青")},
            {Qt::Key_Down, QStringLiteral("灰色")},  {Qt::Key_Left, QStringLiteral("浅灰")},
            {Qt::Key_Up, QStringLiteral("黑色")},    {Qt::Key_Up, QStringLiteral("其它颜色...")},
        };
        for (const auto &[key, name] : walk) {
            announcements.clear();
            QTest::keyClick(palette, key);
            QCOMPARE(namesOf(QAccessible::Focus), QStringList{name});
            QCOMPARE(list->focusChild()->text(QAccessible::Name), name);
            QVERIFY(list->focusChild()->state().focused);
        }

        // The pointer moving over a cell announces it too.
        announcements.clear();
        const QPoint red = palette->model().cellRect(12).center();
        QTest::mouseMove(palette->windowHandle(), red);
        QTRY_COMPARE(namesOf(QAccessible::Focus), QStringList{QStringLiteral("红色")});
        QCOMPARE(list->childAt(palette->mapToGlobal(red).x(), palette->mapToGlobal(red).y()), list->child(12));
        QTest::keyClick(palette, Qt::Key_Escape);
        QTRY_VERIFY(!picker()->isOpen());
    }

    void valueAfterAPaletteChoice()
    {
        colorpicker::PalettePopup *palette = openPalette();
        QVERIFY(palette);
        // From black to 红色 (row 1, column 5): make black hot, then right five times, down once.
        QTest::keyClick(palette, Qt::Key_Right);
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(palette, Qt::Key_Right);
        QTest::keyClick(palette, Qt::Key_Down);
        announcements.clear();
        QTest::keyClick(palette, Qt::Key_Return);
        QTRY_VERIFY(!picker()->isOpen());
        QAccessibleInterface *iface = a11y(picker());
        QCOMPARE(iface->text(QAccessible::Value), QStringLiteral("红色"));
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("红色"));
        QVERIFY(!iface->state().expanded);
        QCOMPARE(namesOf(QAccessible::ValueChanged, picker()), QStringList{QStringLiteral("红色")});
        const auto change = std::find_if(announcements.begin(), announcements.end(),
                                         [](const Announcement &a) { return a.type == QAccessible::ValueChanged; });
        QCOMPARE(change->value, QStringLiteral("红色"));
    }

    void valueAfterADialogColour()
    {
        if (!colorpicker::usesQtColorDialog())
            QSKIP("the system's colour dialog, which the end-to-end tests under Wine drive");
        colorpicker::PalettePopup *palette = openPalette();
        QVERIFY(palette);
        // Up from the selected black reaches the custom entry.
        QTest::keyClick(palette, Qt::Key_Up);
        QTest::keyClick(palette, Qt::Key_Up);
        bool dialogSeen = false;
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [&dialogSeen, timer] {
            if (auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget())) {
                timer->stop();
                timer->deleteLater();
                dialogSeen = true;
                dialog->setCurrentColor(QColor(0x12, 0xAB, 0xEF));
                dialog->accept();
            }
        });
        timer->start(10);
        QTimer::singleShot(5000, timer, [timer] { timer->stop(); });
        announcements.clear();
        QTest::keyClick(palette, Qt::Key_Return);
        QTRY_VERIFY(!picker()->isOpen());
        QVERIFY(dialogSeen);
        QCOMPARE(a11y(picker())->text(QAccessible::Value), QStringLiteral("#12ABEF"));
        QCOMPARE(namesOf(QAccessible::ValueChanged, picker()), QStringList{QStringLiteral("#12ABEF")});

        // A colour that is in the palette reads as its name however it was chosen.
        c().picker.setColor(kit::rgb(255, 255, 0));
        QCOMPARE(a11y(picker())->text(QAccessible::Value), QStringLiteral("黄色"));
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
