#include "filelist/virtual/ZQFileTray.h"

#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQTrayIconReaer.h"
#include "filelist/render/ZQRenderFileTray.h"
#include "filelist/virtual/ZQTrayItem.h"
#include "filelist/virtual/ZQTrayReader.h"
#include "platform/EntryLookupApi.h"
#include "platform/LastError.h"

#include <algorithm>
#include <deque>
#include <iterator>
#include <unordered_map>

namespace {

constexpr std::uint32_t kTrayCapabilities =
    ZQFileOperator::kCopyFrom | ZQFileOperator::kCopyInto | ZQFileOperator::kMoveFrom | ZQFileOperator::kDelete |
    ZQFileOperator::kRecycle | ZQFileOperator::kTimestamp | ZQFileOperator::kAttributes |
    ZQFileOperator::kSortWrite | ZQFileOperator::kFileTray;
constexpr const char* kCaption = "ファイルトレイ";
/// How many lines a read takes in between two reports of its progress, and
/// how many entries it looks up at once.
constexpr std::size_t kBatch = 4096;

/// An entry named by a tray line (ZQTrayFile::EntryName), not looked up yet.
struct NamedEntry {
    std::string name;
    std::string comment;
    /// Its line among those the tray knows.
    std::size_t line = 0;
};

// The entry named `name`, of what was found there (nothing for a drive or
// share root, which is taken as a folder without looking).
std::unique_ptr<ZQFileItem> MakeEntry(std::string name, const std::string& comment,
                                      const plat::WIN32_FILE_ATTRIBUTE_DATA* data)
{
    auto item = std::make_unique<ZQTrayItem>();
    if (!data) {
        item->SetAttributes(plat::FILE_ATTRIBUTE_DIRECTORY);
        item->SetName(name);
    } else {
        plat::WIN32_FIND_DATA found;
        found.dwFileAttributes = data->dwFileAttributes;
        found.ftCreationTime = data->ftCreationTime;
        found.ftLastAccessTime = data->ftLastAccessTime;
        found.ftLastWriteTime = data->ftLastWriteTime;
        found.nFileSizeHigh = data->nFileSizeHigh;
        found.nFileSizeLow = data->nFileSizeLow;
        found.cFileName = std::move(name);
        item->SetFromFindData(std::move(found));
    }
    item->SetComment(comment);
    return item;
}

// The entries of `named` that exist, in order, with the lines they came
// from; `named` is used up. The entries themselves are looked at, not
// listings of their folders: a folder the user may pass through but not
// list holds them all the same, and a large tray is read in time near its
// folders' listings.
void LookUp(std::vector<NamedEntry>&& named, std::vector<std::unique_ptr<ZQFileItem>>& entries,
            std::vector<std::size_t>& lines)
{
    std::vector<std::string> paths;
    paths.reserve(named.size());
    std::vector<bool> roots;
    roots.reserve(named.size());
    for (NamedEntry& entry : named) {
        roots.push_back(ZQPath(entry.name).IsRoot());
        if (!roots.back())
            paths.push_back(std::move(entry.name));
    }
    const std::vector<std::optional<plat::WIN32_FILE_ATTRIBUTE_DATA>> found = plat::GetFileAttributesOfEach(paths);
    std::size_t looked = 0;
    for (std::size_t index = 0; index < named.size(); ++index) {
        NamedEntry& entry = named[index];
        if (roots[index]) {
            entries.push_back(MakeEntry(std::move(entry.name), entry.comment, nullptr));
        } else if (const std::optional<plat::WIN32_FILE_ATTRIBUTE_DATA>& data = found[looked]) {
            entries.push_back(MakeEntry(std::move(paths[looked++]), entry.comment, &*data));
        } else {
            ++looked;
            continue;
        }
        lines.push_back(entry.line);
    }
}

// The entry a path stands for (its dots applied); null when it names nothing
// that exists.
std::unique_ptr<ZQFileItem> EntryOf(const std::string& path)
{
    std::vector<std::unique_ptr<ZQFileItem>> entries;
    std::vector<std::size_t> lines;
    if (const std::optional<std::string> name = ZQTrayFile::EntryName(path))
        LookUp({{*name, {}, 0}}, entries, lines);
    return entries.empty() ? nullptr : std::move(entries.front());
}

/// What matches an entry with the line it came from.
std::string EntryKey(const std::string& name, const std::string& comment)
{
    // No tray line holds a line break, so the pair cannot be mistaken.
    return name + '\n' + comment;
}

}  // namespace

ZQFileTray::ZQFileTray()
{
    SetRead(true);
}

ZQFileTray::~ZQFileTray()
{
    // Its result would go to no tray; a cancelled read ends at once.
    if (m_reader)
        m_reader->StopAndWait();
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
    if (!ZQTrayFile::Exists(GetTrayPath())) {
        m_readFailure = ZQTrayFile::ExplainUnlistable(GetTrayPath(), plat::GetLastError());
        return false;
    }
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
    m_readFailure.clear();
    ZQTrayFile::Lines lines;
    if (!ZQTrayFile::ReadLines(GetTrayPath(), lines, ZQTrayFile::kMaxListedBytes)) {
        const plat::DWORD error = plat::GetLastError();
        m_readFailure = ZQTrayFile::ExplainUnlistable(GetTrayPath(), error);
        return false;
    }
    std::vector<ZQTrayKnownLine> known;
    known.reserve(lines.size());
    for (ZQTrayFileLine& line : lines)
        known.push_back({std::move(line)});
    // Looked up a batch at a time, so that no list of every name is held
    // beside the entries, and before the list changes, so that a cancelled
    // read leaves it as it was.
    std::vector<std::unique_ptr<ZQFileItem>> entries;
    std::vector<std::size_t> entryLines;
    std::vector<NamedEntry> batch;
    batch.reserve(kBatch);
    for (std::size_t index = 0; index < known.size(); ++index) {
        if (index % kBatch == 0 && m_readProgress && !m_readProgress(index, known.size()))
            return false;
        std::optional<ZQTrayLine> line = ZQTrayFile::ParseLine(known[index].text);
        if (!line)
            break;
        if (std::optional<std::string> name = ZQTrayFile::EntryName(line->path))
            batch.push_back({std::move(*name), std::move(line->comment), index});
        if (batch.size() == kBatch) {
            LookUp(std::move(batch), entries, entryLines);
            batch.clear();
        }
    }
    LookUp(std::move(batch), entries, entryLines);
    for (std::size_t line : entryLines)
        known[line].entry = true;
    SetBusy(true);
    StopWatch(false);
    Clear();
    ClearMarks();
    SetCursor(0);
    DeferNameIndex();
    AddItem(NewParentEntry());
    for (std::unique_ptr<ZQFileItem>& entry : entries)
        AddItem(std::move(entry));
    m_known = std::move(known);
    RecountReadLocks();
    SetRead(true);
    SetBusy(false);
    SetLastReadError(0);
    plat::SetLastError(0);
    return true;
}

bool ZQFileTray::Update()
{
    ZQFileTray fresh;
    fresh.SetTrayPath(GetTrayPath());
    fresh.SetPath(GetPath());
    if (!fresh.Read(GetTrayPath())) {
        m_readFailure = fresh.GetReadFailure();
        return false;
    }
    TakeFresh(fresh, true);
    return true;
}

void ZQFileTray::TakeFresh(const ZQFileTray& fresh, bool keepMarks)
{
    const ZQCursorRecord cursor = SaveCursor();
    if (keepMarks) {
        MergeFresh(fresh);
        // An entry is its path and its comment: another program may have
        // changed the comment.
        for (int index = 0; index < GetCount(); ++index) {
            ZQFileItem& item = *ItemAt(index);
            if (const ZQFileItem* now = fresh.FindItem(item.GetNameText()))
                item.SetComment(now->GetComment());
        }
    } else {
        CopyFrom(fresh);
    }
    m_known = fresh.m_known;
    RecountReadLocks();
    UpdateDriveInfo();
    ApplyItemColors();
    RestoreCursor(cursor);
    SetRealPath(ZQPath());
}

void ZQFileTray::ReadInBackground(bool keepMarks)
{
    if (m_reader) {
        m_readAgainKeepsMarks = m_readAgain ? m_readAgainKeepsMarks && keepMarks : keepMarks;
        m_readAgain = true;
        return;
    }
    auto* reader = new ZQTrayReader(*this, keepMarks);
    ZQWorkThreadRef ref = reader->GetSelfRef();
    if (!reader->Start()) {
        ref.Reset();
        delete reader;
        return;
    }
    m_reader = std::move(ref);
}

bool ZQFileTray::BackgroundReadEnded(bool& keepMarks)
{
    m_reader.Reset();
    keepMarks = m_readAgainKeepsMarks;
    const bool again = m_readAgain;
    m_readAgain = false;
    m_readAgainKeepsMarks = true;
    return again;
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
        if (!AddEntry(item, ZQTrayFile::EntryName(path).value_or(path)))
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
    const std::vector<ZQTrayKnownLine> ours = Compose();
    std::vector<ZQTrayKnownLine> saved;
    const bool changed = ZQTrayFile::Change(GetTrayPath(), [&](ZQTrayFile::Lines& lines) {
        std::vector<ZQTrayKnownLine> theirs;
        theirs.reserve(lines.size());
        for (ZQTrayFileLine& line : lines)
            theirs.push_back({std::move(line)});
        saved = ZQTrayFile::Merge(m_known, theirs, ours);
        lines.assign(saved.begin(), saved.end());
    });
    if (changed)
        m_known = std::move(saved);
    return changed;
}

// The lines the tray file is to hold after this tray's change, before what
// others wrote meanwhile is merged in: the lines it knows, each entry's
// line in the order the entries stand now (those set aside on the sort
// stack last), the lines of entries no longer there left out, and a new
// line for each new entry. A line that names no entry stays after the
// entry line it followed (after the one before that, when that entry
// went); the empty line that ends the list and all after it stay last.
std::vector<ZQTrayKnownLine> ZQFileTray::Compose() const
{
    const std::size_t end = ZQTrayFile::ListEnd(m_known);
    // The known lines each entry may have come from, in the file's order.
    std::unordered_map<std::string, std::deque<std::size_t>> linesOf;
    for (std::size_t index = 0; index < end; ++index) {
        if (!m_known[index].entry)
            continue;
        const std::optional<ZQTrayLine> line = ZQTrayFile::ParseLine(m_known[index].text);
        if (const std::optional<std::string> name = line ? ZQTrayFile::EntryName(line->path) : std::nullopt)
            linesOf[EntryKey(*name, line->comment)].push_back(index);
    }
    constexpr std::size_t kNewLine = SIZE_MAX;
    std::vector<std::pair<std::size_t, const ZQFileItem*>> entries;
    std::vector<bool> kept(end, false);
    for (int index = 0; index < GetCount(); ++index) {
        const ZQFileItem& item = *ItemAt(index);
        if (item.IsParentDir())
            continue;
        std::size_t from = kNewLine;
        const auto found = linesOf.find(EntryKey(item.GetNameText(), item.GetComment()));
        if (found != linesOf.end() && !found->second.empty()) {
            from = found->second.front();
            found->second.pop_front();
            kept[from] = true;
        }
        entries.emplace_back(from, &item);
    }
    // The lines before the first entry line follow the slot `end`.
    std::vector<std::vector<std::size_t>> followers(end + 1);
    std::size_t owner = end;
    for (std::size_t index = 0; index < end; ++index) {
        if (!m_known[index].entry)
            followers[owner].push_back(index);
        else if (kept[index])
            owner = index;
    }
    std::vector<ZQTrayKnownLine> ours;
    ours.reserve(m_known.size() + entries.size());
    const auto follow = [&](std::size_t line) {
        for (std::size_t index : followers[line])
            ours.push_back(m_known[index]);
    };
    follow(end);
    for (const auto& [from, item] : entries) {
        if (from == kNewLine) {
            ours.push_back({ZQTrayFile::FormatLine({item->GetNameText(), item->GetComment()}), true});
            continue;
        }
        ours.push_back(m_known[from]);
        follow(from);
    }
    ours.insert(ours.end(), m_known.begin() + static_cast<std::ptrdiff_t>(end), m_known.end());
    return ours;
}

bool ZQFileTray::AddPaths(const std::vector<std::string>& paths)
{
    std::vector<std::string> refused;
    for (const std::string& path : paths) {
        const std::unique_ptr<ZQFileItem> entry = EntryOf(path);
        if (entry && !AddEntry(*entry, entry->GetNameText()))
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
