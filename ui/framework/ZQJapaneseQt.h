#pragma once
// Makes Qt's own texts Japanese, as the rest of the user interface is,
// whatever language the host is set to: the buttons and labels of Qt's
// file dialog and message boxes from Qt's Japanese translations, and the
// descriptions of file types (QMimeType::comment) from the Japanese texts
// of the system's MIME database. User-interface thread, once at start,
// before any other thread asks Qt for a locale.

#include <QString>

class QCoreApplication;

class ZQJapaneseQt {
public:
    /// Japanese becomes the default locale, and Qt's translations are
    /// loaded from `folder` (empty: where Qt keeps them). False when they
    /// are not there: Qt's texts then stay English, nothing else changes.
    static bool Install(QCoreApplication& application, const QString& folder = {});
};
