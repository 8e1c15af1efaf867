/*
 * Shows the Qt, non-native open-file dialog. The start path is converted to host form and the
 * framework filter to Qt's, and the chosen file comes back in program form.
 */
#include "ui/dialogs/ZQOpenFile.h"

#include "platform/VolumeApi.h"

#include <QFileDialog>
#include <QString>
#include <QStringList>

namespace {

// "Name|*.A;*.B|All|*.*||" ⇒ "Name (*.A *.B);;All (*)". Windows matches
// patterns ignoring case, so each pattern is offered in both cases.
QString QtFilter(const std::string& filter)
{
    const QStringList parts = QString::fromStdString(filter).split('|', Qt::SkipEmptyParts);
    QStringList entries;
    // Parts go in name and pattern pairs, and a trailing name with no patterns is dropped;
    // "Bin|*.EXE" gives "Bin (*.exe *.EXE)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
            if (pattern == "*.*") {
                patterns << "*";
                continue;
            }
            patterns << pattern.toLower() << pattern.toUpper();
        }
        // A pattern with no letters, such as "*.1", yields the same text twice, so duplicates are
        // removed.
        patterns.removeDuplicates();
        entries << parts[i] + " (" + patterns.join(' ') + ")";
    }
    return entries.join(";;");
}

}  // namespace

std::string ChooseFileToOpen(QWidget* parent, const std::string& title, const std::string& filter,
                             const std::string& start)
{
    const QString chosen =
        QFileDialog::getOpenFileName(parent, QString::fromStdString(title), QString::fromStdString(plat::ToHost(start)),
                                     QtFilter(filter), nullptr, QFileDialog::DontUseNativeDialog);
    // An empty result (Cancel) is returned as "" without passing through FromHost.
    return chosen.isEmpty() ? std::string() : plat::FromHost(chosen.toStdString());
}
