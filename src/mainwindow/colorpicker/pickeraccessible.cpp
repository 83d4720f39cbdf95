// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pickeraccessible.h"

#include "palettepopup.h"
#include "pickerwidget.h"

#include "kit/accessibility.h"

#include <QAccessibleWidget>
#include <QPointer>

#include <vector>

namespace colorpicker {

namespace {

// The picker: a combo box. As with Qt's own combo boxes on Linux, its name is its value (the
// colour's name) and the caption in front of it is tied to it as its label; pressing it opens
// the palette. A screen reader reads the shown value of a combo box without an entry as its
// text, so the colour's name is its text too. While the palette is open, the palette's list is
// its one child, as a combo box's drop-down list is: a list outside the tree would be taken for
// a leftover of a closed window and not be read.
class PickerAccessible : public QAccessibleWidget, public kit::ReadOnlyAccessibleText {
public:
    explicit PickerAccessible(PickerWidget *w)
        : QAccessibleWidget(w, QAccessible::ComboBox)
    {
    }

    PickerWidget *picker() const { return static_cast<PickerWidget *>(widget()); }
    QString value() const { return colorName(picker()->color()); }
    // The value, read as a text.
    QString shownText() const override { return value(); }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            if (!widget()->accessibleName().isEmpty())
                return widget()->accessibleName();
            return value();
        case QAccessible::Value:
            return value();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.hasPopup = true;
        s.expandable = true;
        s.expanded = picker()->isOpen();
        s.collapsed = !picker()->isOpen();
        s.readOnly = true;
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    int childCount() const override { return openList() ? 1 : 0; }
    QAccessibleInterface *child(int index) const override { return index == 0 ? openList() : nullptr; }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child == openList() ? 0 : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        QAccessibleInterface *list = openList();
        return list && list->rect().contains(x, y) ? list : nullptr;
    }

    QStringList actionNames() const override
    {
        return QStringList{pressAction(), showMenuAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        if (action == pressAction() || action == showMenuAction())
            picker()->openPalette();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QAccessibleInterface *openList() const
    {
        PalettePopup *palette = picker()->palette();
        return palette && picker()->isOpen() ? QAccessible::queryAccessibleInterface(palette) : nullptr;
    }
};

// One item of the open palette: a colour cell or the custom entry. It lives as long as the
// palette's own interface, which registers and deletes it.
class PaletteItemAccessible : public QAccessibleInterface {
public:
    PaletteItemAccessible(PalettePopup *palette, int item)
        : m_palette(palette)
        , m_item(item)
    {
    }

    int item() const { return m_item; }

    bool isValid() const override { return m_palette; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_palette ? m_palette->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override
    {
        return m_palette ? QAccessible::queryAccessibleInterface(m_palette.data()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name)
            return {};
        return itemText(m_item);
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        if (!m_palette)
            return {};
        const QRect r = m_palette->model().itemRect(m_item);
        return QRect(m_palette->mapToGlobal(r.topLeft()), r.size());
    }

    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!m_palette) {
            s.invalid = true;
            return s;
        }
        s.focusable = true;
        s.selectable = true;
        s.invisible = !m_palette->isVisible();
        s.hotTracked = m_palette->model().hot() == m_item;
        s.focused = s.hotTracked && m_palette->hasFocus();
        s.selected = m_palette->model().selected() == m_item;
        return s;
    }

private:
    QPointer<PalettePopup> m_palette;
    int m_item;
};

// The open palette: a list of the 32 colours and the custom entry, whose focused item is the
// hot one.
class PaletteAccessible : public QAccessibleWidget {
public:
    explicit PaletteAccessible(PalettePopup *w)
        : QAccessibleWidget(w, QAccessible::List)
        , m_items(CellCount + 1, 0)
    {
    }

    ~PaletteAccessible() override
    {
        for (QAccessible::Id id : m_items)
            if (id)
                QAccessible::deleteAccessibleInterface(id);
    }

    PalettePopup *palette() const { return static_cast<PalettePopup *>(widget()); }

    // The picker that opened it, not the application: a pop-up window is none of the
    // application's top-level children.
    QAccessibleInterface *parent() const override
    {
        if (QWidget *picker = widget()->parentWidget())
            return QAccessible::queryAccessibleInterface(picker);
        return QAccessibleWidget::parent();
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return QStringLiteral("字体颜色");
        return QAccessibleWidget::text(t);
    }

    int childCount() const override { return int(m_items.size()); }

    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        QAccessible::Id &id = m_items[std::size_t(index)];
        if (!id)
            id = QAccessible::registerAccessibleInterface(new PaletteItemAccessible(palette(), index));
        return QAccessible::accessibleInterface(id);
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (child && child->role() == QAccessible::ListItem && child->parent() == this)
            return static_cast<const PaletteItemAccessible *>(child)->item();
        return -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        const int item = palette()->model().itemAt(palette()->mapFromGlobal(QPoint(x, y)));
        return item == NoItem ? nullptr : child(item);
    }

    QAccessibleInterface *focusChild() const override
    {
        const int hot = palette()->model().hot();
        return hot == NoItem ? nullptr : child(hot);
    }

private:
    mutable std::vector<QAccessible::Id> m_items;
};

QAccessibleInterface *pickerFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String(PickerWidget::staticMetaObject.className()))
        return new PickerAccessible(static_cast<PickerWidget *>(object));
    if (className == QLatin1String(PalettePopup::staticMetaObject.className()))
        return new PaletteAccessible(static_cast<PalettePopup *>(object));
    return nullptr;
}

} // namespace

void installPickerAccessibility()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(pickerFactory);
}

void announceValue(PickerWidget *picker)
{
    if (!picker || !QAccessible::isActive())
        return;
    QAccessibleValueChangeEvent event(picker, colorName(picker->color()));
    QAccessible::updateAccessibility(&event);
}

void announceHotItem(PalettePopup *palette)
{
    if (!palette || !QAccessible::isActive())
        return;
    const int hot = palette->model().hot();
    if (hot == NoItem)
        return;
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(palette);
    QAccessibleInterface *item = list ? list->child(hot) : nullptr;
    if (!item)
        return;
    QAccessibleEvent event(item, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

} // namespace colorpicker
