/*
 * Sets Japanese as Qt's default locale and installs Qt's base Japanese translation into the
 * application when the file loads.
 */
#include "ui/framework/ZQJapaneseQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool ZQJapaneseQt::Install(QCoreApplication& application, const QString& folder)
{
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    QLocale::setDefault(japanese);
    const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    // Owned by the application; a missing file leaves Qt's own English.
    auto* translator = new QTranslator(&application);
    // Loads the file named qtbase_ plus the locale's names, such as qtbase_ja, from the chosen
    // folder.
    if (translator->load(japanese, QStringLiteral("qtbase"), QStringLiteral("_"), from)
        && QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}
