/*
 * Implements what every folder kind shares. The ZQFileList overrides refresh the drive details and
 * extension colours after a read, and each virtual operation first checks that there is a target,
 * then forwards to an operation body or a user-interface service. Targets come from FirstTarget
 * and NextTarget: they are the marked items, or the cursor item when nothing is marked. Copying,
 * moving, deleting and the other bodies go to FileOperatorBodies with this object. Dragging, the
 * clipboard, shortcut reading and cursor memory go through FileOperatorServices. The helpers at
 * the end turn the target walk into indexes and full paths.
 */
#include "filelist/ZQFileOperator.h"

#include "options/ZQOptions.h"
#include "common/ZQDriveInfo.h"
#include "common/ZQFileUtil.h"
#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQExtColorTable.h"
#include "filelist/ZQFileOperatorBodies.h"
#include "filelist/ZQFileOperatorServices.h"
#include "filelist/render/ZQRender.h"

#include <utility>

// Overrides of ZQFileList.

bool ZQFileOperator::Reread()
{
    if (!ZQFileList::Reread())
        return false;
    UpdateDriveInfo();
    ApplyItemColors();
    return true;
}

bool ZQFileOperator::Update()
{
    if (!ZQFileList::Update())
        return false;
    // Colours are not applied again here: items added by the merge pass through AddItem below,
    // which colours each one.
    UpdateDriveInfo();
    return true;
}

bool ZQFileOperator::AddItem(std::unique_ptr<ZQFileItem> item)
{
    ApplyItemColor(*item);
    return ZQFileList::AddItem(std::move(item));
}

// The virtual operations.

std::unique_ptr<ZQFileOperator> ZQFileOperator::SnapshotTargets() const
{
    // The copies are unmarked before they are added so that MarkAll counts each one in the
    // snapshot's own totals; SetItemMark skips an item that is already marked. MarkAll(true) makes
    // directories targets too.
    std::unique_ptr<ZQFileOperator> snapshot = NewEmpty();
    snapshot->SetPath(GetPath());
    snapshot->SetRealPath(GetRealPath());
    for (const int index : TargetIndexes()) {
        std::unique_ptr<ZQFileItem> copy = snapshot->NewItem();
        *copy = *ItemAt(index);
        copy->Unmark();
        snapshot->AddItem(std::move(copy));
    }
    snapshot->MarkAll(true);
    return snapshot;
}

bool ZQFileOperator::UpdateDriveInfo()
{
    const std::string path = GetRealPath();
    SetVolumeLabel(::GetVolumeLabel(path));
    SetVolumeSerial(::GetVolumeSerial(path));
    SetFreeBytes(::GetFreeSpace(path));
    return true;
}

int ZQFileOperator::HandlesPath(const ZQPath&) const
{
    return 0;
}

bool ZQFileOperator::Reload(const ZQPath& path)
{
    return Read(path);
}

ZQPath ZQFileOperator::ResolveItemTarget(int index) const
{
    if (!IsListedIndex(index))
        return GetRealPath();
    const ZQFileItem& item = *ItemAt(index);
    if (item.IsDirectory())
        return ItemOrParentPath(index);
    std::string target;
    // A shortcut counts only when its target is a root or an existing directory. A failed read or
    // any other target falls through to the real path.
    if (item.GetName().HasExtension("LNK") && FileOperatorServices().ReadShortcutTarget(ItemPath(index), target)) {
        const ZQPath resolved(target);
        if (resolved.IsRoot() || resolved.IsDirectory())
            return resolved;
    }
    return GetRealPath();
}

int ZQFileOperator::CopyTargets(const ZQFileOperator& destination)
{
    // FirstTarget() equal to GetCount() means there is no target.
    if (FirstTarget() == GetCount())
        return kFailed;
    return CopyMarked(destination.GetRealPath());
}

int ZQFileOperator::CopyInto(ZQFileOperator&)
{
    return kFailed;
}

int ZQFileOperator::MoveTargets(const ZQFileOperator& destination)
{
    if (FirstTarget() == GetCount())
        return kFailed;
    return MoveMarked(destination.GetRealPath());
}

int ZQFileOperator::DeleteTargets()
{
    return DeleteAfterConfirming("削除確認", false);
}

int ZQFileOperator::RecycleTargets()
{
    return DeleteAfterConfirming("ごみ箱削除確認", true);
}

int ZQFileOperator::DeleteAfterConfirming(const std::string& caption, bool recycle)
{
    const int answer = ConfirmDeleteMarked(caption);
    // No or Cancel stops here; the recycle flag picks which body runs.
    if (answer == IDNO || answer == IDCANCEL)
        return kCancelled;
    return recycle ? RecycleMarked() : DeleteMarked();
}

int ZQFileOperator::ChangeTimestamps()
{
    return SetTimestampsOfMarked();
}

int ZQFileOperator::ChangeAttributes()
{
    return SetAttributesOfMarked();
}

int ZQFileOperator::RenameTargets()
{
    return RenameMarked();
}

int ZQFileOperator::CompressTargets(const ZQArchiveRequest& request)
{
    return CompressMarked(request);
}

int ZQFileOperator::IshConvertTargets(const ZQPath& destination)
{
    return ConvertIsh(destination);
}

int ZQFileOperator::ExtractTargets(const ZQPath& destination, bool folderPerArchive, bool overwrite)
{
    return ExtractMarked(destination, folderPerArchive, overwrite);
}

int ZQFileOperator::MakeSelfExtracting(const ZQPath& destination)
{
    return SelfExtracting(destination);
}

int ZQFileOperator::MakeDirectory(const ZQPath& path)
{
    if (CreateDirectoryTree(path))
        return kDone;
    // ThreadMessageBox lets this report come from a command thread as well.
    ThreadMessageBox(path, "ディレクトリ作成失敗", MB_ICONERROR);
    return kFailed;
}

int ZQFileOperator::WriteSortOrder()
{
    return WriteSortOrderOfDirectory();
}

int ZQFileOperator::DropFiles(const std::vector<std::string>& paths, plat::DWORD effect)
{
    return TransferPaths(paths, GetRealPath(), effect);
}

int ZQFileOperator::PasteFiles(const std::vector<std::string>& paths, const ZQPath& destination, plat::DWORD effect)
{
    return TransferPaths(paths, destination, effect);
}

int ZQFileOperator::TransferPaths(const std::vector<std::string>& paths, const ZQPath& destination,
                                  plat::DWORD effect)
{
    // An effect of 0 or link makes shortcuts; copy and move go through CopyMovePathList.
    if (effect == 0 || effect == kDropEffectLink)
        return FileOperatorBodies().CreateShortcuts(destination, paths, *this);
    return FileOperatorBodies().CopyMovePathList(destination, effect, paths, *this);
}

int ZQFileOperator::DragTargets(plat::DWORD effects)
{
    if (FirstTarget() == GetCount())
        return kFailed;
    // The services take ownership of the clone for the drag.
    return FileOperatorServices().DragFiles(Clone(), effects);
}

int ZQFileOperator::CreateShortcutsTo(const ZQPath& destination)
{
    std::vector<std::string> paths;
    for (const int index : TargetIndexes())
        paths.push_back(ItemPath(index));
    // An empty destination means the folder itself.
    const ZQPath folder = destination.IsEmpty() ? GetRealPath() : destination;
    return FileOperatorBodies().CreateShortcuts(folder, paths, *this);
}

int ZQFileOperator::CopyToClipboard(bool cut)
{
    if (FirstTarget() == GetCount())
        return kFailed;
    return FileOperatorServices().PutFilesOnClipboard(Clone(), cut);
}

int ZQFileOperator::PasteFromClipboard()
{
    std::vector<std::string> paths;
    plat::DWORD effect = 0;
    // kFailed when the services report no files on the clipboard.
    if (!FileOperatorServices().ReadClipboardFiles(paths, effect))
        return kFailed;
    return PasteFiles(paths, GetRealPath(), effect);
}

void ZQFileOperator::RememberCursor(const ZQPath& folder, const std::string& name)
{
    FileOperatorServices().SetLineCursor(GetPane(), folder, name);
}

bool ZQFileOperator::PrepareTargets()
{
    return true;
}

int ZQFileOperator::ConfirmDeleteMarked(const std::string& caption)
{
    const int first = FirstTarget();
    if (first == GetCount())
        return kFailed;
    // With more than one mark a general message is shown. Otherwise the first target's name is
    // used, whether that is the single mark or the cursor item.
    const std::string text = GetMarkCount() > 1 ? std::string("★マークした複数のファイルを削除します")
                                                : ItemAt(first)->GetNameText() + "を削除します";
    unsigned int type = MB_YESNOCANCEL | MB_ICONEXCLAMATION;
    // With SafeDel the second button, No, is the default.
    if (ZQOptions::SafeDel)
        type |= MB_DEFBUTTON2;
    return ThreadMessageBox(text, caption, type);
}

std::unique_ptr<ZQRender> ZQFileOperator::NewRenderer() const
{
    auto renderer = std::make_unique<ZQRender>();
    // The caller owns the renderer, which refers back to this object.
    renderer->SetList(this);
    return renderer;
}

// Operation bodies.

int ZQFileOperator::CopyMarked(const std::string& destination)
{
    // The bodies take this object itself, which is the snapshot on a command thread.
    return FileOperatorBodies().CopyMarked(*this, destination);
}

int ZQFileOperator::MoveMarked(const std::string& destination)
{
    return FileOperatorBodies().MoveMarked(*this, destination);
}

int ZQFileOperator::DeleteMarked()
{
    return FileOperatorBodies().DeleteMarked(*this);
}

int ZQFileOperator::RecycleMarked()
{
    return FileOperatorBodies().RecycleMarked(*this);
}

int ZQFileOperator::SetTimestampsOfMarked()
{
    return FileOperatorBodies().SetTimestampsOfMarked(*this);
}

int ZQFileOperator::SetAttributesOfMarked()
{
    return FileOperatorBodies().SetAttributesOfMarked(*this);
}

int ZQFileOperator::RenameMarked()
{
    return FileOperatorBodies().RenameMarked(*this);
}

int ZQFileOperator::CompressMarked(const ZQArchiveRequest& request)
{
    return FileOperatorBodies().CompressMarked(*this, request);
}

int ZQFileOperator::ConvertIsh(const ZQPath& destination)
{
    return FileOperatorBodies().ConvertIsh(*this, destination);
}

int ZQFileOperator::ExtractMarked(const ZQPath& destination, bool folderPerArchive, bool overwrite)
{
    return FileOperatorBodies().ExtractMarked(*this, destination, folderPerArchive, overwrite);
}

int ZQFileOperator::SelfExtracting(const ZQPath& destination)
{
    return FileOperatorBodies().SelfExtracting(*this, destination);
}

int ZQFileOperator::WriteSortOrderOfDirectory()
{
    return FileOperatorBodies().WriteSortOrderOfDirectory(*this);
}

// Helpers.

void ZQFileOperator::ApplyItemColors()
{
    const ZQExtColorTable table = GetExtColorTable();
    // With no colours set, the loop is skipped.
    if (table.IsEmpty())
        return;
    for (int index = 0; index < GetCount(); ++index)
        table.ApplyItemColor(*ItemAt(index));
}

std::vector<int> ZQFileOperator::TargetIndexes() const
{
    std::vector<int> indexes;
    // For example, marks at 2 and 5 in 8 items give [2, 5]; no marks with the cursor at 3 give
    // [3]; the cursor on ".." gives an empty vector.
    for (int index = FirstTarget(); index < GetCount(); index = NextTarget(index))
        indexes.push_back(index);
    return indexes;
}

std::string ZQFileOperator::ItemPath(int index) const
{
    return ZQPath::Join(GetRealPath(), ItemAt(index)->GetNameText());
}

ZQPath ZQFileOperator::ItemOrParentPath(int index) const
{
    // ".." stands for the parent of the real path, not a child named "..".
    if (ItemAt(index)->IsParentDir())
        return GetRealPath().GetParent();
    return ItemPath(index);
}
