/*
 * Provides two helpers over Qt. One restores, raises and activates a window and reports whether it
 * became active; the other checks the clipboard's MIME data for a format.
 */
#include "ui/mainframe/ZQCommonDialogs.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QWidget>

bool ForceForegroundWindow(QWidget* window)
{
    if (!window)
        return false;
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
    return window->isActiveWindow();
}

bool IsClipboardFormatPresent(const std::string& format)
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    // When there is no clipboard or no data, the answer is false.
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    return data && data->hasFormat(QString::fromStdString(format));
}
