/*
 * Puts file lists on the system clipboard and reads them back through ZQDragData. Every call first
 * checks for a GUI application and otherwise fails, returns false or does nothing. KeepAfterExit
 * swaps this program's own data object for a plain copy of its rendered formats.
 */
#include "ui/shell/ZQClipboard.h"

#include "filelist/ZQFileList.h"
#include "filelist/ZQFileOperator.h"
#include "ui/shell/COleDataSourceFile.h"
#include "ui/shell/ZQDragData.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

QClipboard* Clipboard()
{
    // qobject_cast yields null when only a core application runs, so no clipboard is touched.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

}  // namespace

int ZQClipboard::PutFiles(std::unique_ptr<ZQFileList> files, bool cut)
{
    QClipboard* clipboard = Clipboard();
    if (!clipboard || !files)
        return ZQFileOperator::kFailed;
    auto data = std::make_unique<COleDataSourceFile>();
    data->SetDropEffect(cut ? ZQFileOperator::kDropEffectMove : ZQFileOperator::kDropEffectCopy);
    data->SetFileOperator(std::move(files));
    // The clipboard takes ownership of the released object, and with it the snapshot of the files.
    clipboard->setMimeData(data.release());
    return ZQFileOperator::kDone;
}

bool ZQClipboard::ReadFiles(std::vector<std::string>& paths, plat::DWORD& effect)
{
    // Outputs are reset first, so every false return leaves empty paths and effect 0.
    paths.clear();
    effect = 0;
    QClipboard* clipboard = Clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data || !ZQDragData::HasFiles(*data))
        return false;
    paths = ZQDragData::EntriesFrom(*data);
    effect = ZQDragData::PreferredEffect(*data);
    // Offered files that yield no entries still give false.
    return !paths.empty();
}

bool ZQClipboard::OffersFiles()
{
    QClipboard* clipboard = Clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    return data && ZQDragData::HasFiles(*data);
}

void ZQClipboard::KeepAfterExit()
{
    QClipboard* clipboard = Clipboard();
    // dynamic_cast finds only this program's object; another program's data is left as it is.
    const auto* ours = clipboard ? dynamic_cast<const COleDataSourceFile*>(clipboard->mimeData()) : nullptr;
    if (!ours)
        return;
    auto plain = std::make_unique<QMimeData>();
    // Every format is rendered now, so the copy holds plain bytes and no longer needs the
    // snapshot.
    for (const QString& format : ours->formats())
        plain->setData(format, ours->data(format));
    clipboard->setMimeData(plain.release());
}
