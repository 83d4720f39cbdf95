// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "accessibility.h"

#include "controls.h"
#include "translabelwidget.h"
#include "window.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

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

    bool isGrip() const { return widget()->cursor().shape() == Qt::SizeFDiagCursor; }

    QAccessible::Role role() const override { return isGrip() ? QAccessible::Grip : QAccessible::Graphic; }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && isGrip() && widget()->accessibleName().isEmpty())
            return QString::fromUtf8(GripName);
        return QAccessibleWidget::text(t);
    }
};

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

// The caption with the blank it may start with (underscores standing for a line to fill in)
// left out.
QString captionName(QString caption)
{
    while (!caption.isEmpty() && (caption.front() == u'_' || caption.front().isSpace()))
        caption.remove(0, 1);
    return caption.trimmed();
}

// The focusable sibling that a label stands in front of: the nearest one starting at or after
// the label's right edge whose vertical middle lies within the label's rows.
QWidget *labelledBy(QWidget *lw)
{
    const QRect l = lw->geometry();
    QWidget *best = nullptr;
    for (QObject *o : lw->parentWidget()->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || w == lw || w->focusPolicy() == Qt::NoFocus)
            continue;
        const QRect r = w->geometry();
        const int middle = r.top() + r.height() / 2;
        if (r.left() < l.right() - 1 || middle < l.top() || middle > l.bottom())
            continue;
        if (!best || r.left() < best->geometry().left())
            best = w;
    }
    return best;
}

} // namespace

QString ReadOnlyAccessibleText::text(int start, int end) const
{
    const QString s = shownText();
    start = qBound(0, start, int(s.size()));
    end = end < 0 ? int(s.size()) : qBound(start, end, int(s.size()));
    return s.mid(start, end - start);
}

QString ReadOnlyAccessibleText::attributes(int, int *start, int *end) const
{
    *start = 0;
    *end = characterCount();
    return {};
}

void installAccessibility()
{
    [[maybe_unused]] static const bool installed = (QAccessible::installFactory(kitFactory), true);
}

void describeForAccessibility(Window &window)
{
    // A window without a title is named after the program, so that a screen reader has
    // something to say when it is activated; its title stays as it is.
    if (QWidget *top = window.widget(); top && top->windowTitle().isEmpty() && top->accessibleName().isEmpty())
        top->setAccessibleName(QCoreApplication::applicationName());

    for (const auto &c : window.controls()) {
        QWidget *w = c->widget();
        if (c->kind() == Kind::GroupBox) {
            auto *box = qobject_cast<QGroupBox *>(w);
            if (box && box->accessibleName().isEmpty())
                box->setAccessibleName(captionName(box->title()));
        } else if (c->kind() == Kind::EditBox) {
            auto *box = qobject_cast<QGroupBox *>(w->parentWidget());
            if (box && w->accessibleName().isEmpty())
                w->setAccessibleName(captionName(box->title()));
        } else if (c->kind() == Kind::Label) {
            auto *label = qobject_cast<QLabel *>(w);
            // An ampersand would turn into a keyboard mnemonic once the label has a buddy.
            if (label && !label->buddy() && !label->text().contains(u'&'))
                if (QWidget *target = labelledBy(label))
                    label->setBuddy(target);
        }
    }
}

void announceNameChanged(QWidget *widget)
{
    if (!widget || !QAccessible::isActive())
        return;
    QAccessibleEvent event(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

} // namespace kit
