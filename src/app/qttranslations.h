// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

class QLocale;

namespace app {

// Puts what Qt itself draws (its colour dialog, the edit box's context menu, the buttons of a
// message box, the names of accessible actions) into the user's interface language: Qt's
// translation for the first of the system locale's interface languages that Qt has one for,
// read from qtTranslationsFolder() and installed on the application. The program's own texts
// are not translated. Where there is no translation for any of the languages, or none at all,
// Qt speaks English and nothing is said about it. Call once the application exists and before
// any window does.
void installQtTranslations();

// Qt's translations for the languages of locale, read from folder and installed on the
// application; false, with nothing installed, where the folder has none for them.
bool installQtTranslations(const QLocale &locale, const QString &folder);

// The folder "translations" beside the program, where a program that carries its own Qt keeps
// Qt's translations; where there is none, the translations of the Qt that the program runs with.
QString qtTranslationsFolder(const QString &programFolder);

} // namespace app
