#include "app/CFilerApp.h"
#include "ui/framework/ZQJapaneseQt.h"

#include <QApplication>

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zqy"));
    ZQJapaneseQt::Install(application);
    // Qt has taken its own options out of argv by now.
    std::vector<std::string> arguments(argv + 1, argv + argc);
    CFilerApp app(arguments);
    if (app.InitInstance() && !app.IsEndRequested())
        QApplication::exec();
    return app.ExitInstance();
}
