#include "vexset/ZQDialogFrame.h"

#include <QDialog>
#include <QLayout>

void ZQDialogFrame::Fix(QDialog& window, bool minimisable)
{
    if (!window.isWindow())
        return;
    // Spelled out: without it window managers decorate a dialog that has
    // no parent window like a main window.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowCloseButtonHint;
    if (minimisable)
        flags |= Qt::WindowMinimizeButtonHint;
    window.setWindowFlags(flags);
    if (window.layout())
        window.layout()->setSizeConstraint(QLayout::SetFixedSize);
}
