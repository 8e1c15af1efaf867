#include "ui/viewer/ZQBuiltInViewer.h"

#include "ui/viewer/CTextViewer3.h"

#include <algorithm>
#include <limits>

ZQViewerAnswer ViewWithBuiltInViewer(QWidget* mainWindow, const std::string& path)
{
    CTextViewer3 viewer(mainWindow);
    ZQViewerAnswer answer;
    answer.result = viewer.ViewFile(path);
    answer.editRequested = answer.result == 1 && viewer.IsEditRequested();
    // Editors count lines in an int; a line beyond that is as far as they go.
    answer.editLine = static_cast<int>(
        std::min<std::int64_t>(viewer.GetEditLine(), std::numeric_limits<int>::max()));
    return answer;
}
