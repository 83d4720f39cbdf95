// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "colordialog.h"

#include "kit/controls.h"

#include <QColorDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QShortcut>
#include <QWindow>
#if QT_CONFIG(settings)
#include <QSettings>
#endif

namespace colorpicker {

namespace {

// Qt keeps the dialog's custom colours in the user's "QtProject" settings: it reads them when
// the dialog is first used and writes them back whenever a dialog goes away. This program keeps
// nothing between runs, so before the first dialog the user-scope settings of the native format
// are pointed at a place that can be neither read nor created (a path below /dev/null), and all
// 16 custom colours start white.
void startSessionColors()
{
    static bool started = false;
    if (started)
        return;
    started = true;
#if QT_CONFIG(settings)
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
#endif
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, Qt::white);
}

// Keys typed right after the dialog was asked for (an Esc hard on the Enter that opened it) go
// to the window that had the focus until the window manager gives the focus to the dialog. Qt
// drops a key for a window the dialog blocks, but only after it has looked the key up among the
// application-wide shortcuts. So until the dialog is active, its own two keys are such shortcuts
// of the dialog: Esc cancels it and Enter confirms it, as they do once it has the focus. From
// then on its widgets get their keys as usual (Esc ends a screen colour pick, not the dialog).
// Keys that type into the dialog's fields have no such way in and are still lost.
void takeKeysTypedAhead(QDialog *dialog)
{
    const auto shortcut = [dialog](QKeySequence key, void (QDialog::*action)()) {
        auto *typedAhead = new QShortcut(key, dialog, dialog, action, Qt::ApplicationShortcut);
        typedAhead->setAutoRepeat(false);
        QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, typedAhead, [dialog, typedAhead](QWindow *focus) {
            if (focus && focus == dialog->windowHandle())
                typedAhead->setEnabled(false);
        });
    };
    shortcut(QKeySequence(Qt::Key_Escape), &QDialog::reject);
    shortcut(QKeySequence(Qt::Key_Return), &QDialog::accept);
    shortcut(QKeySequence(Qt::Key_Enter), &QDialog::accept);
}

} // namespace

std::optional<kit::ColorValue> askColor(QWidget *parent, std::optional<kit::ColorValue> initial)
{
    startSessionColors();

    QPointer<QColorDialog> dialog = new QColorDialog(parent);
    dialog->setOptions(QColorDialog::DontUseNativeDialog);
    if (initial)
        dialog->setCurrentColor(kit::toQColor(*initial));
    dialog->setWindowModality(Qt::ApplicationModal);
    takeKeysTypedAhead(dialog);

    const int result = dialog->exec();
    std::optional<kit::ColorValue> chosen;
    if (dialog && result == QDialog::Accepted && dialog->selectedColor().isValid())
        chosen = kit::fromQColor(dialog->selectedColor());
    delete dialog;
    return chosen;
}

bool usesQtColorDialog() { return true; }

Qt::WindowFlags flagsBeneathDialog() { return Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus; }

} // namespace colorpicker
