#include "ui/dialogs/ZQCloseIme.h"

#include "options/ZQOptions.h"

#include <QGuiApplication>
#include <QInputMethod>

void CloseIme()
{
    if (!ZQOptions::FEP)
        return;
    // Qt has no switch for the input method's open state; dropping the
    // composition and hiding the panel is the nearest it offers.
    QInputMethod* method = QGuiApplication::inputMethod();
    method->reset();
    method->hide();
}
