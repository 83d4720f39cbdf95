// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "colordialog.h"

#include "kit/controls.h"

#include <QColorDialog>
#include <QPointer>
#if QT_CONFIG(settings)
#include <QSettings>
#endif

namespace colorpicker {

namespace {

// Qt keeps the dialog's custom colours in the user's "QtProject" settings: it reads them when
// the dialog is first used and writes them back whenever a dialog goes away. This program keeps
// nothing between runs, so before the first dialog the user-scope settings of the native format
// are pointed at a place that can be neither read nor created (a path below /dev/null), and all
// 16 custom colours start white. A Qt built without settings (the one for Windows, whose native
// settings are the registry) keeps them for the run only anyway.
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

} // namespace

std::optional<kit::ColorValue> askColor(QWidget *parent, std::optional<kit::ColorValue> initial)
{
    startSessionColors();

    QPointer<QColorDialog> dialog = new QColorDialog(parent);
    dialog->setOptions(QColorDialog::DontUseNativeDialog);
    if (initial)
        dialog->setCurrentColor(kit::toQColor(*initial));
    dialog->setWindowModality(Qt::ApplicationModal);

    const int result = dialog->exec();
    std::optional<kit::ColorValue> chosen;
    if (dialog && result == QDialog::Accepted && dialog->selectedColor().isValid())
        chosen = kit::fromQColor(dialog->selectedColor());
    delete dialog;
    return chosen;
}

} // namespace colorpicker
