#include "ui/viewer/ZQBuiltInViewer.h"

#include "ui/viewer/CTextViewer3.h"

ZQViewerAnswer ViewWithBuiltInViewer(QWidget* mainWindow, const std::string& path)
{
    CTextViewer3 viewer(mainWindow);
    ZQViewerAnswer answer;
    answer.result = viewer.ViewFile(path);
    answer.editRequested = answer.result == 1 && viewer.IsEditRequested();
    answer.editLine = viewer.GetEditLine();
    return answer;
}
