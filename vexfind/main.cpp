/*
 * Starts the search program: sets up the Qt application, ZQJapaneseQt and the profile key, then
 * runs the search dialog modally from the current folder.
 */
#include "platform/FileApi.h"
#include "platform/Profile.h"
#include "ui/framework/ZQJapaneseQt.h"
#include "vexfind/CVexfindDlg.h"
#include "vexfind/ZQFileManagerBus.h"
#include "vexfind/ZQVexfindPrompts.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vexfind"));
    ZQJapaneseQt::Install(application);
    plat::SetProfileAppKey("Software\\vmr\\vexfind");
    ZQFileManagerBus manager;
    ZQVexfindMessageBoxes prompts;
    CVexfindDlg dialog(plat::GetCurrentDirectory(), manager, prompts);
    dialog.exec();
    return 0;
}
