// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qttranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace app {

void installQtTranslations()
{
    installQtTranslations(QLocale::system(), qtTranslationsFolder(QCoreApplication::applicationDirPath()));
}

bool installQtTranslations(const QLocale &locale, const QString &folder)
{
    // qtbase holds every text of the modules the program uses (Core, Gui, Widgets). The load
    // walks the locale's interface languages in order, each from its full name down to the bare
    // language ("zh_CN", then "zh").
    auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder))
        return false;
    QCoreApplication::installTranslator(translator.release());
    return true;
}

QString qtTranslationsFolder(const QString &programFolder)
{
    const QString beside = QDir(programFolder).filePath(QStringLiteral("translations"));
    if (QFileInfo(beside).isDir())
        return beside;
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

} // namespace app
