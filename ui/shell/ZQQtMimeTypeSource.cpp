/*
 * Looks a file name's MIME type up by extension pattern alone, answering an empty string when
 * QMimeDatabase finds no valid type.
 */
#include "ui/shell/ZQQtMimeTypeSource.h"

#include <QMimeDatabase>
#include <QMimeType>
#include <QString>

std::string ZQQtMimeTypeSource::MimeTypeForName(const std::string& name) const
{
    const QMimeDatabase database;
    const QMimeType type = database.mimeTypeForFile(QString::fromStdString(name), QMimeDatabase::MatchExtension);
    return type.isValid() ? type.name().toStdString() : std::string();
}
