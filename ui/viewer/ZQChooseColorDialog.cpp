#include "ui/viewer/ZQChooseColorDialog.h"

#include "ui/ZQColorRef.h"

#include <QColorDialog>

plat::DWORD ChooseColorDialog(plat::DWORD color, QWidget* parent)
{
    // Qt's own dialog, the same on every desktop (and under test).
    const QColor chosen =
        QColorDialog::getColor(ToQColor(color), parent, QString(), QColorDialog::DontUseNativeDialog);
    return chosen.isValid() ? ToColorRef(chosen) : color;
}
