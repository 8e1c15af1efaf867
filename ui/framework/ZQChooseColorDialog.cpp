#include "ui/framework/ZQChooseColorDialog.h"

#include "ui/framework/ZQColorRef.h"

#include <QColorDialog>

plat::DWORD ChooseColorDialog(plat::DWORD color, QWidget* parent)
{
    // Qt's own dialog, the same on every desktop (and under test).
    QColorDialog dialog(ToQColor(color), parent);
    dialog.setOptions(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || !dialog.selectedColor().isValid())
        return color;
    return ToColorRef(dialog.selectedColor());
}
