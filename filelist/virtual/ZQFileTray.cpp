#include "filelist/virtual/ZQFileTray.h"

#include "common/ZQFindHandle.h"
#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQTrayIconReaer.h"
#include "filelist/render/ZQRenderFileTray.h"
#include "filelist/virtual/ZQTrayItem.h"
#include "platform/LastError.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kTrayCapabilities =
    ZQFileOperator::kCopyFrom | ZQFileOperator::kCopyInto | ZQFileOperator::kMoveFrom | ZQFileOperator::kDelete |
    ZQFileOperator::kRecycle | ZQFileOperator::kTimestamp | ZQFileOperator::kAttributes |
    ZQFileOperator::kSortWrite | ZQFileOperator::kFileTray;
constexpr const char* kCaption = "ファイルトレイ";

// "d:" ⇒ "D:"; "\\srv\share" ⇒ "\\SRV\SHARE".
std::string UpperAscii(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    return text;
}

// The entry a tray line stands for; null when the line names nothing that
// exists. A relative line would depend on the current directory, and a
// line whose lookup finds an entry of another name (a wildcard) names
// that entry, not itself: both are left out.
std::unique_ptr<ZQFileItem> EntryOf(const ZQTrayLine& line)
{
    const ZQPath path(line.path);
    auto item = std::make_unique<ZQTrayItem>();
    if (path.IsRoot()) {
        item->SetAttributes(plat::FILE_ATTRIBUTE_DIRECTORY);
        item->SetName(UpperAscii(line.path));
    } else {
        if (!path.IsAbsolute())
            return nullptr;
        plat::WIN32_FIND_DATA data;
        const ZQFindHandle find(line.path, data);
        if (!find.IsValid() || data.cFileName != path.GetFileName())
            return nullptr;
        item->SetFromFindData(data);
        item->SetName(line.path);
    }
    item->SetComment(line.comment);
    return item;
}

}  // namespace

ZQFileTray::ZQFileTray()
{
    SetRead(true);
}

ZQFileTray::~ZQFileTray()
{
    Clear();
}

void ZQFileTray::CopyFrom(const ZQFileList& other)
{
    ZQVirtualFiles::CopyFrom(other);
    if (const auto* tray = dynamic_cast<const ZQFileTray*>(&other))
        m_known = tray->m_known;
}

bool ZQFileTray::Open()
{
    return true;
}

std::unique_ptr<ZQFileList> ZQFileTray::Clone() const
{
    auto copy = std::make_unique<ZQFileTray>();
    copy->CopyFrom(*this);
    return copy;
}

std::unique_ptr<ZQFileItem> ZQFileTray::NewItem() const
{
    return std::make_unique<ZQTrayItem>();
}

bool ZQFileTray::Reread()
{
    if (!GetTrayPath().Exists())
        return false;
    const ZQCursorRecord cursor = SaveCursor();
    const bool read = Read(GetTrayPath());
    if (read) {
        UpdateDriveInfo();
        ApplyItemColors();
        RestoreCursor(cursor);
    }
    SetRealPath(ZQPath());
    return read;
}

bool ZQFileTray::Read(const ZQPath&)
{
    std::vector<ZQTrayLine> lines;
    if (!ZQTrayFile::Load(GetTrayPath(), lines))
        return false;
    SetBusy(true);
    StopWatch(false);
    Clear();
    ClearMarks();
    SetCursor(0);
    AddItem(NewParentEntry());
    for (const ZQTrayLine& line : lines) {
        if (std::unique_ptr<ZQFileItem> entry = EntryOf(line))
            AddItem(std::move(entry));
    }
    m_known = std::move(lines);
    RecountReadLocks();
    SetRead(true);
    SetBusy(false);
    SetLastReadError(0);
    plat::SetLastError(0);
    return true;
}

void ZQFileTray::ChangeCurrentDirectory() {}

void ZQFileTray::AutoSort() {}

ZQPath ZQFileTray::GetCursorPath() const
{
    if (!IsListedIndex(GetCursor()))
        return GetPath();
    const ZQFileItem& item = *ItemAt(GetCursor());
    return item.IsParentDir() ? GetTrayPath().GetParent() : item.GetName();
}

std::unique_ptr<ZQWorkThread> ZQFileTray::NewIconReader()
{
    auto reader = std::make_unique<ZQTrayIconReaer>();
    reader->CollectItems(*this);
    return reader;
}

std::unique_ptr<ZQFileOperator> ZQFileTray::SnapshotTargets() const
{
    auto copy = std::make_unique<ZQFileTray>();
    copy->CopyFrom(*this);
    return copy;
}

std::unique_ptr<ZQFileOperator> ZQFileTray::NewEmpty() const
{
    return std::make_unique<ZQFileTray>();
}

std::uint32_t ZQFileTray::GetCapabilities() const
{
    return kTrayCapabilities;
}

int ZQFileTray::CopyInto(ZQFileOperator& source)
{
    const bool fromTray = (source.GetCapabilities() & kFileTray) != 0;
    std::vector<std::string> refused;
    for (int index = source.FirstTarget(); index < source.GetCount(); index = source.NextTarget(index)) {
        ZQFileItem item = *source.ItemAt(index);
        if (!fromTray)
            item.SetComment("");
        const std::string path = ZQPath::Join(source.GetRealPath(), item.GetNameText());
        if (!AddEntry(item, path))
            refused.push_back(path);
    }
    ReportRefusedNames(refused);
    return Save() ? kDone : kFailed;
}

int ZQFileTray::DeleteTargets()
{
    return RemoveOrDelete("削除", "削除確認", false);
}

int ZQFileTray::RecycleTargets()
{
    return RemoveOrDelete("ごみ箱削除", "ごみ箱削除確認", true);
}

int ZQFileTray::RemoveOrDelete(const std::string& caption, const std::string& deleteCaption, bool recycle)
{
    switch (ConfirmDeleteMarked(caption)) {
    case IDCANCEL:
        return kCancelled;
    case IDNO: {
        // The ordinary confirmation of the files themselves, not this
        // kind's question again.
        const int answer = ZQFileOperator::ConfirmDeleteMarked(deleteCaption);
        if (answer == IDNO || answer == IDCANCEL)
            return kCancelled;
        return recycle ? RecycleMarked() : DeleteMarked();
    }
    case IDYES:
        return RemoveTargets() && Save() ? kDone : kFailed;
    default:
        return kFailed;
    }
}

int ZQFileTray::WriteSortOrder()
{
    if (GetStackCount() > 0) {
        if (ThreadMessageBox("並べ換えスタック中のファイルを破棄してもよろしいですか？", kCaption,
                             MB_OKCANCEL | MB_ICONQUESTION) == IDCANCEL)
            return kCancelled;
        // The user agreed to let them go.
        while (GetStackCount() > 0)
            RemoveItem(GetCount() - 1);
    }
    return Save() ? kDone : kFailed;
}

int ZQFileTray::DropFiles(const std::vector<std::string>& paths, plat::DWORD)
{
    return AddPaths(paths) ? kDone : kFailed;
}

int ZQFileTray::PasteFiles(const std::vector<std::string>& paths, const ZQPath&, plat::DWORD)
{
    return AddPaths(paths) ? kDone : kFailed;
}

int ZQFileTray::NewFile()
{
    return 0;
}

int ZQFileTray::NewFileTray()
{
    return 0;
}

int ZQFileTray::ConfirmDeleteMarked(const std::string& caption)
{
    return ThreadMessageBox(
        "ファイルトレイからファイル名だけを消しますか？\n\n（[いいえ]を選ぶと、実際のファイル削除の確認をします）",
        caption, MB_YESNOCANCEL | MB_ICONQUESTION);
}

std::unique_ptr<ZQRender> ZQFileTray::NewRenderer() const
{
    auto renderer = std::make_unique<ZQRenderFileTray>();
    renderer->SetList(this);
    return renderer;
}

bool ZQFileTray::Save()
{
    ZQTrayFile::Lines ours;
    for (int index = 0; index < GetCount(); ++index) {
        const ZQFileItem& item = *ItemAt(index);
        if (!item.IsParentDir())
            ours.push_back({item.GetNameText(), item.GetComment()});
    }
    ZQTrayFile::Lines saved;
    const bool changed = ZQTrayFile::Change(GetTrayPath(), [&](ZQTrayFile::Lines& lines) {
        lines = ZQTrayFile::Merge(m_known, lines, ours);
        saved = lines;
    });
    if (changed)
        m_known = std::move(saved);
    return changed;
}

bool ZQFileTray::AddPaths(const std::vector<std::string>& paths)
{
    std::vector<std::string> refused;
    for (const std::string& path : paths) {
        plat::WIN32_FIND_DATA data;
        const ZQFindHandle find(path, data);
        if (!find.IsValid())
            continue;
        ZQFileItem item;
        item.SetFromFindData(data);
        if (!AddEntry(item, path))
            refused.push_back(path);
    }
    ReportRefusedNames(refused);
    return Save();
}

bool ZQFileTray::AddEntry(const ZQFileItem& item, const std::string& path)
{
    if (!ZQTrayFile::CanHold(path))
        return false;
    std::unique_ptr<ZQFileItem> entry = NewItem();
    *entry = item;
    entry->SetName(path);
    entry->ClearFlags(ZQFileItem::kMarked | ZQFileItem::kLockFlags | ZQFileItem::kChangeFlags);
    AddItem(std::move(entry));
    return true;
}

void ZQFileTray::ReportRefusedNames(const std::vector<std::string>& names)
{
    if (names.empty())
        return;
    std::string text = "次のファイルは名前に改行などを含むため、ファイルトレイに入れられません";
    for (const std::string& name : names)
        text += "\n" + name;
    ThreadMessageBox(text, kCaption, MB_OK | MB_ICONEXCLAMATION);
}

bool ZQFileTray::RemoveTargets()
{
    const std::vector<int> targets = TargetIndexes();
    // From the back, so that the indexes still to come stay valid.
    for (auto index = targets.rbegin(); index != targets.rend(); ++index) {
        if (!ItemAt(*index)->IsParentDir())
            RemoveItem(*index);
    }
    return true;
}

bool ZQFileTray::ExecuteEntries(const Launcher& launch) const
{
    for (int index = 0; index < GetListedCount(); ++index) {
        const ZQFileItem& item = *ItemAt(index);
        if (item.IsDirectory())
            continue;
        const ZQPath& program = item.GetName();
        if (program.IsExecutable())
            launch(program, program.GetParent());
    }
    return true;
}
