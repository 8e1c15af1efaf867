#include "tests/app/ZQTestApplication.h"

#include <QApplication>

#include <cstdlib>

void EnsureTestApplication()
{
    if (QApplication::instance())
        return;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "app_ui_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt must not be taken down after main has returned.
    static QApplication* application = new QApplication(argc, argv);
    (void)application;
}
