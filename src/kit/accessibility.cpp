// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "accessibility.h"

#include "translabel.h"

#include <QAccessibleWidget>

namespace kit {

namespace {

// The display label: a static text whose name and text are the text it shows.
class TransLabelAccessible : public QAccessibleWidget, public ReadOnlyAccessibleText {
public:
    explicit TransLabelAccessible(TransLabelWidget *w)
        : QAccessibleWidget(w, QAccessible::StaticText)
    {
    }

    QString shownText() const override { return static_cast<const TransLabelWidget *>(widget())->text(); }

    QString text(QAccessible::Text t) const override
    {
        // An accessible name set on the widget wins; otherwise the shown text serves as the name.
        if (t == QAccessible::Name)
            return widget()->accessibleName().isEmpty() ? shownText() : widget()->accessibleName();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        // The window gives it the focus once it shows the confirmed text.
        s.focusable = s.focusable || widget()->hasFocus();
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        // Hands out the read-only text interface this object also implements, so the label's text
        // can be read by range.
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }
};

// A picture box: a graphic, or, when it shows the diagonal resize pointer, the window's resize grip.
class PicBoxAccessible : public QAccessibleWidget {
public:
    explicit PicBoxAccessible(QWidget *w)
        : QAccessibleWidget(w, QAccessible::Graphic)
    {
    }

    QAccessible::Role role() const override
    {
        // The role is decided at each query, so a pointer changed after creation changes the role
        // too.
        return widget()->cursor().shape() == Qt::SizeFDiagCursor ? QAccessible::Grip : QAccessible::Graphic;
    }
};

// Only the label and widgets reporting the PicBox kind get the kit's objects; nullptr leaves every
// other widget to the next factory.
QAccessibleInterface *kitFactory(const QString &, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *w = static_cast<QWidget *>(object);
    if (auto *label = dynamic_cast<TransLabelWidget *>(w))
        return new TransLabelAccessible(label);
    const auto *kind = dynamic_cast<const AccessibleKind *>(w);
    if (kind && kind->accessibleKind() == Kind::PicBox)
        return new PicBoxAccessible(w);
    return nullptr;
}

} // namespace

QString ReadOnlyAccessibleText::text(int start, int end) const
{
    const QString s = shownText();
    // For "Hello", start 2 with end -1 gives "llo"; start 7 is clamped to 5 and gives an empty
    // string; an end below start is raised to start.
    start = qBound(0, start, int(s.size()));
    end = end < 0 ? int(s.size()) : qBound(start, end, int(s.size()));
    return s.mid(start, end - start);
}

// One run covers the whole text, from 0 to characterCount(), and no attributes are reported.
QString ReadOnlyAccessibleText::attributes(int, int *start, int *end) const
{
    *start = 0;
    *end = characterCount();
    return {};
}

void installAccessibility()
{
    // The static's initialiser runs once, so repeated calls register the factory only once.
    [[maybe_unused]] static const bool installed = (QAccessible::installFactory(kitFactory), true);
}

void announceNameChanged(QWidget *widget)
{
    if (!widget || !QAccessible::isActive())
        return;
    QAccessibleEvent event(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

} // namespace kit
