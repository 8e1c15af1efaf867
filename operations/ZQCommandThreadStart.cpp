// The start methods: each checks what the folder kinds allow, prepares the
// slot and begins the command thread on its operation.

#include "operations/ZQCommandThread.h"

#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQFileOperator.h"
#include "filelist/ZQFileOperatorServices.h"
#include "operations/ZQCopyMovePathList.h"
#include "operations/detail/ZQEngineSlot.h"
#include "workers/ZQDirectoryLocks.h"

#include <thread>

namespace {

using Locks = ZQDirectoryLocks;

// For commands that only read the source snapshot's listing.
constexpr std::uint32_t kReadMode = ZQFileList::kLockRead;
// For commands that also change what the source folder holds.
constexpr std::uint32_t kChangeMode = ZQFileList::kLockRead | ZQFileList::kLockChange;
// Used only by the sort write, which puts the reordered listing back.
constexpr std::uint32_t kPutBackMode = ZQFileList::kLockChange | ZQFileList::kLockPutBack;

/// The paste waits this long before it finishes.
constexpr std::chrono::milliseconds kPasteSettle{100};

// A whole path in the program's grammar: "C:\a", "\\server\share\a".
bool IsProgramPath(const std::string& entry)
{
    // "C:\a" and "\\server\share\a" pass. A relative "a.txt" fails, and so does a drive-relative
    // "C:a".
    const ZQPath path(entry);
    return path.IsAbsolute() && !path.IsDriveRelative();
}

bool Allows(const ZQFileOperator& folder, std::uint32_t capability)
{
    // Any one bit of `capability` that the folder kind reports is enough.
    return (folder.GetCapabilities() & capability) != 0;
}

/// A command an archive folder cannot take: the user is told why, and
/// nothing runs.
int RefuseInArchive(const std::string& why, const std::string& caption)
{
    // Answers 7, so the start method refuses with the slot unchanged, but the user learns the
    // reason.
    ThreadMessageBox(why, caption, MB_OK | MB_ICONERROR);
    return ZQFileOperator::kFailed;
}

bool IsArchive(const ZQFileOperator& folder)
{
    return Allows(folder, ZQFileOperator::kArchive);
}

}  // namespace

// FirstTarget answers GetCount when nothing is targeted. A slot without a source has no target.
bool ZQCommandThread::HasTarget() const
{
    return m_source && m_source->FirstTarget() != m_source->GetCount();
}

// Counts every item, targeted or not, so a folder with no marks still passes.
bool ZQCommandThread::HasItems() const
{
    return m_source && m_source->GetCount() != 0;
}

// The checks that only apply to archives come before the general capability test, so the user gets
// a message there. Other refused kinds just answer 7.
int ZQCommandThread::StartCopy()
{
    if (!m_source || !m_destination)
        return kFailed;
    const bool fromArchive = IsArchive(*m_source);
    const bool intoArchive = IsArchive(*m_destination);
    // An archive destination that cannot take files is explained. A plain folder without kCopyInto
    // fails silently on the next line.
    if (intoArchive && !Allows(*m_destination, ZQFileOperator::kCopyInto))
        return RefuseInArchive("この種類の書庫にはファイルを追加できません", "コピー");
    if (!Allows(*m_source, ZQFileOperator::kCopyFrom) || !Allows(*m_destination, ZQFileOperator::kCopyInto))
        return kFailed;
    const bool intoTray = Allows(*m_destination, ZQFileOperator::kFileTray);
    if (intoTray && fromArchive)
        return RefuseInArchive("書庫の中のファイルはファイルトレイに登録できません", "コピー");
    // A tray destination or an archive destination gives mode 1, where the destination's CopyInto
    // drives the command. Two plain folders give mode 0.
    const int mode = intoTray || intoArchive ? kDestinationMode : kSourceMode;
    // The source is read-locked and the destination write-locked.
    return Launch({"コピー", mode, kReadMode, Locks::kRead, Locks::kWrite}, [fromArchive](ZQCommandThread& slot) {
        if (slot.GetMode() == kSourceMode)
            return slot.m_source->CopyTargets(*slot.m_destination);
        // From an archive into an archive, the targets are first extracted with an empty path, no
        // folder per archive and no overwrite. Any result other than 4 ends the command with that
        // result.
        if (fromArchive) {
            const int extracted = slot.m_source->ExtractTargets(ZQPath(), false, false);
            if (extracted != ZQFileOperator::kDone)
                return extracted;
        }
        return slot.m_destination->CopyInto(*slot.m_source);
    });
}

int ZQCommandThread::StartMove()
{
    if (!m_source || !m_destination)
        return kFailed;
    m_source->ChangeCurrentDirectory();
    // Every archive destination is refused, whatever its capabilities.
    if (IsArchive(*m_destination))
        return RefuseInArchive("書庫の中へは移動できません", "移動");
    if (!Allows(*m_source, ZQFileOperator::kMoveFrom) || !Allows(*m_destination, ZQFileOperator::kMoveInto))
        return kFailed;
    // Both folders are write-locked, since items leave one folder and arrive in the other.
    return Launch({"移動", kSourceMode, kChangeMode, Locks::kWrite, Locks::kWrite},
                  [](ZQCommandThread& slot) { return slot.m_source->MoveTargets(*slot.m_destination); });
}

int ZQCommandThread::StartDelete()
{
    // Only an archive that lacks kDelete gets an explanation. A non-archive without it fails
    // silently below.
    if (HasTarget() && IsArchive(*m_source) && !Allows(*m_source, ZQFileOperator::kDelete))
        return RefuseInArchive("この種類の書庫の中のファイルは削除できません", "削除");
    if (!HasTarget() || !Allows(*m_source, ZQFileOperator::kDelete))
        return kFailed;
    m_source->ChangeCurrentDirectory();
    // Destination kind 0 means LockDirectories locks the source alone.
    return Launch({"削除", kSourceMode, kChangeMode, Locks::kWrite, Locks::kNone},
                  [](ZQCommandThread& slot) { return slot.m_source->DeleteTargets(); });
}

int ZQCommandThread::StartRecycle()
{
    // Recycling is refused in any archive, whether or not it has kRecycle.
    if (HasTarget() && IsArchive(*m_source))
        return RefuseInArchive("書庫の中のファイルはごみ箱へ削除できません", "ゴミ箱削除");
    if (!HasTarget() || !Allows(*m_source, ZQFileOperator::kRecycle))
        return kFailed;
    m_source->ChangeCurrentDirectory();
    return Launch({"ゴミ箱削除", kSourceMode, kChangeMode, Locks::kWrite, Locks::kNone},
                  [](ZQCommandThread& slot) { return slot.m_source->RecycleTargets(); });
}

int ZQCommandThread::StartTimestamp()
{
    if (!HasTarget() || !Allows(*m_source, ZQFileOperator::kTimestamp))
        return kFailed;
    return Launch({"タイムスタンプ変更", kSourceMode, kReadMode, Locks::kWrite, Locks::kNone},
                  [](ZQCommandThread& slot) { return slot.m_source->ChangeTimestamps(); });
}

int ZQCommandThread::StartAttributes()
{
    if (!HasTarget() || !Allows(*m_source, ZQFileOperator::kAttributes))
        return kFailed;
    return Launch({"属性変更", kSourceMode, kReadMode, Locks::kWrite, Locks::kNone},
                  [](ZQCommandThread& slot) { return slot.m_source->ChangeAttributes(); });
}

int ZQCommandThread::StartRename()
{
    if (HasTarget() && IsArchive(*m_source) && !Allows(*m_source, ZQFileOperator::kRename))
        return RefuseInArchive("この種類の書庫の中のファイルは名前を変更できません", "名前変更");
    if (!HasTarget() || !Allows(*m_source, ZQFileOperator::kRename))
        return kFailed;
    m_source->ChangeCurrentDirectory();
    // No locks here: the rename body asks for the names first and then
    // calls LockDirectories itself.
    return Launch({"名前変更", kSourceMode, kChangeMode, Locks::kNone, Locks::kNone},
                  [](ZQCommandThread& slot) { return slot.m_source->RenameTargets(); });
}

// The compress command needs items in the folder, not targets. The source lock is a read lock,
// since the source is only read.
int ZQCommandThread::StartCompress(const ZQArchiveRequest& request)
{
    if (!HasItems())
        return kFailed;
    return Launch({"圧縮", kSourceMode, kReadMode, Locks::kRead, Locks::kNone},
                  [request](ZQCommandThread& slot) { return slot.m_source->CompressTargets(request); });
}

int ZQCommandThread::StartIshConvert(const ZQPath& outputDirectory)
{
    if (!HasItems())
        return kFailed;
    return Launch({"変換", kSourceMode, kReadMode, Locks::kRead, Locks::kNone}, [outputDirectory](ZQCommandThread& slot) {
        return slot.m_source->IshConvertTargets(outputDirectory);
    });
}

int ZQCommandThread::StartExtract(const ZQPath& destination, bool folderPerArchive, bool overwrite)
{
    if (!HasTarget())
        return kFailed;
    // An empty destination is resolved here, on the user-interface thread, so the thread gets a
    // fixed path.
    const ZQPath into = destination.IsEmpty() ? m_source->GetRealPath() : destination;
    m_source->ChangeCurrentDirectory();
    return Launch({"書庫解凍", kSourceMode, kReadMode, Locks::kRead, Locks::kNone},
                  [into, folderPerArchive, overwrite](ZQCommandThread& slot) {
                      return slot.m_source->ExtractTargets(into, folderPerArchive, overwrite);
                  });
}

int ZQCommandThread::StartSelfExtracting(const ZQPath& outputDirectory)
{
    if (!HasItems())
        return kFailed;
    m_source->ChangeCurrentDirectory();
    return Launch({"自己解凍書庫作成", kSourceMode, kReadMode, Locks::kWrite, Locks::kNone},
                  [outputDirectory](ZQCommandThread& slot) { return slot.m_source->MakeSelfExtracting(outputDirectory); });
}

int ZQCommandThread::StartMakeDirectory(const std::string& name)
{
    if (!m_source)
        return kFailed;
    // The only check is that a source exists. The new path is built on the command thread from the
    // source's real path.
    return Launch({"ディレクトリ作成", kSourceMode, kReadMode, Locks::kWrite, Locks::kNone}, [name](ZQCommandThread& slot) {
        ZQPath path = slot.m_source->GetRealPath();
        // A name Navigate refuses (an absolute path, ".x") would leave the
        // path at the folder itself, which exists: that must not count as
        // a new directory made.
        if (!path.Navigate(name)) {
            ThreadMessageBox(name, "ディレクトリ作成失敗", MB_ICONERROR);
            return static_cast<int>(kFailed);
        }
        const int result = slot.m_source->MakeDirectory(path);
        // Only a created directory moves the cursor. The move is posted to the user-interface
        // thread with the snapshot's path and the typed name.
        if (result == ZQFileOperator::kDone) {
            PostToUiThread([folder = slot.m_source->GetPath(), name] {
                FileOperatorServices().MoveCursorTo(folder, name);
            });
        }
        return result;
    });
}

int ZQCommandThread::StartSortWrite()
{
    if (!HasItems() || !Allows(*m_source, ZQFileOperator::kSortWrite))
        return kFailed;
    // Only Yes goes on. No, Cancel or closing the box answers 5 before anything in the slot
    // changes.
    const ZQUiService::BoxAnswer answer = ZQUi().MessageBox("ファイルやディレクトリの並び順を書き込みますか？",
                                                            "ソート書き込み", MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer.id != IDYES)
        return kCancelled;
    // Every item takes part in the new order, also those another command
    // had write-locked when the snapshot was taken.
    for (int index = 0; index < m_source->GetCount(); ++index)
        m_source->ItemAt(index)->ClearFlags(ZQFileItem::kWriteLocked);
    // Every item is marked so that all of them are written. The body clears the marks afterwards,
    // whatever WriteSortOrder answered.
    m_source->MarkAll(true);
    return Launch({"ソート書き込み", kSourceMode, kPutBackMode, Locks::kWrite, Locks::kNone}, [](ZQCommandThread& slot) {
        const int result = slot.m_source->WriteSortOrder();
        slot.m_source->ClearMarks();
        return result;
    });
}

int ZQCommandThread::StartDropData(const ZQCommandDrop& drop)
{
    if (!m_source)
        return kFailed;
    // The drop target is resolved before the thread begins. The paths and the effect are copied
    // into the operation, so the drop structure need not outlive this call.
    const ZQPath target = m_source->ResolveItemTarget(drop.index);
    return Launch({"ドロップ", kSourceMode, kChangeMode, Locks::kWrite, Locks::kNone},
                  [target, paths = drop.paths, effect = drop.effect](ZQCommandThread& slot) {
                      return slot.m_source->PasteFiles(paths, target, effect);
                  });
}

int ZQCommandThread::StartDropFiles(const std::vector<std::string>& paths, plat::DWORD effect)
{
    if (!m_source)
        return kFailed;
    return Launch({"ドロップ", kSourceMode, kChangeMode, Locks::kWrite, Locks::kNone},
                  [paths, effect](ZQCommandThread& slot) { return slot.m_source->DropFiles(paths, effect); });
}

int ZQCommandThread::StartPaste(const ZQPath& destination)
{
    if (!m_source)
        return kFailed;
    // The clipboard belongs to the user-interface thread: it is read here
    // and the thread gets the plain paths.
    std::vector<std::string> entries;
    plat::DWORD effect = 0;
    // When the clipboard offers no files, the command still starts and then ends as failed on its
    // thread, after the settling pause.
    const bool offered = FileOperatorServices().ReadClipboardFiles(entries, effect);
    // Only local files reach the folder (the clipboard gives them in the
    // program's grammar); every other entry is named.
    std::vector<std::string> paths;
    std::vector<std::string> others;
    for (const std::string& entry : entries)
        (IsProgramPath(entry) ? paths : others).push_back(entry);
    const ZQPath target = destination.IsEmpty() ? m_source->GetRealPath() : destination;
    return Launch({"貼り付け", kSourceMode, kChangeMode, Locks::kWrite, Locks::kNone},
                  [offered, paths, others, effect, target](ZQCommandThread& slot) {
                      const int result = offered ? PasteLocalFiles(slot, paths, others, target, effect)
                                                 : static_cast<int>(kFailed);
                      std::this_thread::sleep_for(kPasteSettle);
                      return result;
                  });
}

// Each non-local entry is reported as a failure line. With no local paths, the command ends
// through EndWithFailures(4). Otherwise the local files are pasted, and a result of 4 turns into 7
// when any entry was left out. For example, two local files and one other give 7 even if both
// pastes succeed.
int ZQCommandThread::PasteLocalFiles(ZQCommandThread& slot, const std::vector<std::string>& paths,
                                     const std::vector<std::string>& others, const ZQPath& target,
                                     plat::DWORD effect)
{
    zqoperations::detail::ZQEngineSlot engine(slot.m_source.get());
    for (const std::string& entry : others)
        engine.ReportFailure(entry + "..." + kNotALocalPath + "\r\n");
    if (paths.empty())
        return engine.EndWithFailures(kDone);
    const int result = slot.m_source->PasteFiles(paths, target, effect);
    return others.empty() || result != kDone ? result : static_cast<int>(kFailed);
}

int ZQCommandThread::BeginDrag()
{
    if (!HasTarget())
        return kFailed;
    // All three drop effects are offered, so the drop target chooses between copy, move and link.
    return m_source->DragTargets(ZQFileOperator::kDropEffectCopy | ZQFileOperator::kDropEffectMove
                                 | ZQFileOperator::kDropEffectLink);
}
