/*
 * Turns the start into program grammar and then into a host path, runs Qt's non-native directory
 * dialog from there, and converts a chosen host path back; an empty result stands for Cancel.
 */
#include "vexset/ZQChooseFolder.h"

#include "common/ZQTypedPath.h"
#include "platform/VolumeApi.h"

#include <QFileDialog>
#include <QString>

std::string ChooseFolder(QWidget* parent, const std::string& title, const std::string& start)
{
    const std::string program = ZQTypedPath::ToProgram(start);
    const QString chosen = QFileDialog::getExistingDirectory(
        parent, QString::fromStdString(title), QString::fromStdString(plat::ToHost(program)),
        QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    return chosen.isEmpty() ? std::string() : plat::FromHost(chosen.toStdString());
}
