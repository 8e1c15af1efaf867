/*
 * Wraps Qt's font and colour dialogs, window activation and clipboard queries for the program's
 * Windows-style records. The font dialog converts between a LOGFONT-style height in pixels and Qt
 * point sizes using the DPI of the parent's screen, so that a size chosen once comes back
 * unchanged the next time. Qt's own dialogs are always used instead of native ones, and a cancel
 * leaves the caller's value untouched.
 */
#include "ui/ZQCommonDialogs.h"

#include "common/ZQWinConstants.h"
#include "ui/ZQColorRef.h"
#include "ui/framework/ZQFontSubstitution.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QFontDialog>
#include <QMimeData>
#include <QScreen>
#include <QWidget>

#include <cmath>
#include <cstdlib>

namespace {

constexpr double kPointsPerInch = 72.0;

double DotsPerInch(const QWidget* parent)
{
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // Falls back to 96 dpi when there is no screen, so the conversions below never divide by zero.
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

}  // namespace

int ChooseFontDialog(ZQFontSetting& setting, bool fixedPitchOnly, QWidget* parent)
{
    const double dpi = DotsPerInch(parent);
    ZQLogFont& logFont = setting.logFont;
    QFont initial = ZQFontSubstitution::FontFor(logFont);
    // A zero height keeps whatever size FontFor gave. Otherwise a height of -16 at 96 dpi becomes
    // 16 × 72 / 96 = 12 points.
    if (logFont.lfHeight != 0)
        initial.setPointSizeF(std::abs(logFont.lfHeight) * kPointsPerInch / dpi);
    QFontDialog dialog(initial, parent);
    QFontDialog::FontDialogOptions options = QFontDialog::DontUseNativeDialog;
    if (fixedPitchOnly)
        options |= QFontDialog::MonospacedFonts;
    dialog.setOptions(options);
    // On cancel the record is left exactly as it was.
    if (dialog.exec() != QDialog::Accepted)
        return IDCANCEL;
    const QFont chosen = dialog.selectedFont();
    logFont.lfFaceName = chosen.family().toStdString();
    // Qt's weight value is stored in the record as it is.
    logFont.lfWeight = chosen.weight();
    logFont.lfItalic = chosen.italic() ? 1 : 0;
    // A negative height asks for the character height, as a point size
    // does: the size chosen comes back when the dialog opens again.
    logFont.lfHeight = -static_cast<plat::LONG>(std::lround(chosen.pointSizeF() * dpi / kPointsPerInch));
    return IDOK;
}

plat::DWORD ChooseColorDialog(plat::DWORD color, QWidget* parent)
{
    QColorDialog dialog(ToQColor(color), parent);
    dialog.setOptions(QColorDialog::DontUseNativeDialog);
    // Cancel or an invalid choice returns the starting colour, so the caller can always store the
    // result.
    if (dialog.exec() != QDialog::Accepted || !dialog.selectedColor().isValid())
        return color;
    return ToColorRef(dialog.selectedColor());
}

bool ForceForegroundWindow(QWidget* window)
{
    if (!window)
        return false;
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
    // Reports the state right away; activation the window system grants later is not seen here.
    return window->isActiveWindow();
}

bool IsClipboardFormatPresent(const std::string& format)
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    // A missing clipboard or empty MIME data gives false, not a crash.
    return data && data->hasFormat(QString::fromStdString(format));
}
