#include "operations/detail/ZQTreeCopier.h"

#include "common/ZQFileTime.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQFileOperator.h"
#include "operations/ZQNameClash.h"
#include "operations/detail/ZQEngineSlot.h"
#include "operations/detail/ZQEntryChecks.h"
#include "operations/detail/ZQExchangeMove.h"
#include "operations/detail/ZQTreeDeleter.h"
#include "platform/LastError.h"
#include "platform/TreeApi.h"

namespace zqoperations::detail {

struct ZQTreeWording {
    bool move;
    const char* verb;
    const char* arrow;
    const char* fileRenameCaption;
    const char* dirRenameCaption;
    const char* fileErrorCaption;
    const char* dirErrorCaption;
};

namespace {

using enum ZQFileOperator::Result;

const ZQTreeWording kCopyWording{false,           "コピー",
                                " → ",
                                "同名のファイルが存在します／ｺﾋﾟｰ",
                                "同名のﾃﾞｨﾚｸﾄﾘが存在します／ｺﾋﾟｰ",
                                "ファイルコピー",
                                "ディレクトリコピー"};
const ZQTreeWording kMoveWording{true,           "移動",
                                " -> ",
                                "同名のファイルが存在します／移動",
                                "同名のディレクトリが存在します／移動",
                                "ファイル移動",
                                "ディレクトリ移動"};

// Closes a tree folder on every way out.
class FolderScope {
public:
    explicit FolderScope(plat::HANDLE folder) : m_folder(folder) {}
    ~FolderScope()
    {
        if (m_folder != plat::INVALID_HANDLE_VALUE)
            plat::CloseHandle(m_folder);
    }
    FolderScope(const FolderScope&) = delete;
    FolderScope& operator=(const FolderScope&) = delete;
    plat::HANDLE Get() const { return m_folder; }

private:
    plat::HANDLE m_folder;
};

bool ListAll(plat::HANDLE folder, std::vector<plat::TreeEntry>& entries)
{
    plat::TreeEntry entry;
    while (plat::NextTreeEntry(folder, &entry))
        entries.push_back(entry);
    return plat::GetLastError() == plat::ERROR_NO_MORE_FILES;
}

bool IsTaken(plat::DWORD error)
{
    return error == plat::ERROR_FILE_EXISTS || error == plat::ERROR_ALREADY_EXISTS;
}

const std::string kLinkLeft = "ジャンクションまたはシンボリックリンク:";

}  // namespace

struct ZQTreeCopier::Arrived {
    /// In its parent folder.
    std::string name;
    /// Nothing in it stayed (skipped, left or failed), so that the folder
    /// itself may go once what arrived is removed.
    bool whole = true;
    /// The files and links that arrived, and the folders with what arrived
    /// of them: only these are removed, never what turned up in the source
    /// meanwhile.
    std::vector<std::string> files;
    std::vector<Arrived> folders;
};

ZQTreeCopier::ZQTreeCopier(ZQEngineSlot& slot, ZQSameFileQuestion* fileQuestion, ZQSameDirQuestion* dirQuestion,
                           bool move)
    : m_slot(slot), m_fileQuestion(fileQuestion), m_dirQuestion(dirQuestion),
      m_wording(move ? kMoveWording : kCopyWording)
{
}

ZQTreeCopier::~ZQTreeCopier()
{
    if (m_links != plat::INVALID_HANDLE_VALUE)
        plat::CloseHandle(m_links);
}

plat::CopyProgress ZQTreeCopier::Progress()
{
    return [this](std::uint64_t done, std::uint64_t) {
        m_fileBytes = done;
        if (m_bytesHook)
            m_bytesHook(m_bytesDone + done);
        return !m_slot.WaitWhilePausedThenCancelled();
    };
}

// Runs one step for the entry at `path`: a failure the user went past (or
// aborted at) is reported and counted. kDone, kSkipped (left), kCancelled,
// or kFailed to end the walk.
int ZQTreeCopier::Step(const char* caption, const ZQPath& path, const std::function<bool()>& step)
{
    plat::DWORD error = 0;
    const ZQStepEnd end = m_slot.RunStep(caption, step, &error);
    switch (end) {
    case ZQStepEnd::kDone:
        return kDone;
    case ZQStepEnd::kIgnored:
        return Failed(m_wording.verb, error, path);
    case ZQStepEnd::kCancelled:
        return kCancelled;
    case ZQStepEnd::kAborted:
        if (ZQEngineSlot::IsReported(end, error))
            Failed(m_wording.verb, error, path);
        break;
    }
    return kFailed;
}

int ZQTreeCopier::Failed(const std::string& verb, plat::DWORD error, const ZQPath& path)
{
    return Left(ZQEngineSlot::FailureText(verb, error) + ":", path);
}

// A line of its own, below the line of the item whose walk met it.
int ZQTreeCopier::Left(const std::string& reason, const ZQPath& path)
{
    m_slot.ReportFailure("\r\n" + reason + path.GetText());
    return kSkipped;
}

bool ZQTreeCopier::IsCopyBeingMade(plat::HANDLE folder) const
{
    plat::FileIdentity identity;
    return m_hasTopDestination && plat::GetTreeFolderIdentity(folder, &identity) && identity == m_topDestination;
}

int ZQTreeCopier::Copy(const ZQPath& source, const ZQPath& destination)
{
    bool stays = false;
    return WalkTop(source, destination, &stays);
}

int ZQTreeCopier::WalkTop(const ZQPath& source, const ZQPath& destination, bool* stays)
{
    m_topError = 0;
    const FolderScope from(plat::OpenTreeFolder(source));
    if (from.Get() == plat::INVALID_HANDLE_VALUE) {
        m_topError = plat::GetLastError();
        return kFailed;
    }
    // A file of that name is no folder to fill, nor to give attributes to.
    const FolderScope to(plat::CreateTreeFolder(destination, from.Get(), nullptr));
    if (to.Get() == plat::INVALID_HANDLE_VALUE) {
        m_topError = plat::GetLastError();
        return kFailed;
    }
    plat::CopyTreeFolderAttributes(from.Get(), to.Get());
    if (!m_hasTopDestination)
        m_hasTopDestination = plat::GetTreeFolderIdentity(to.Get(), &m_topDestination) != plat::FALSE;
    const int result = Walk(from.Get(), source, to.Get(), destination, stays, nullptr);
    FinishFolder(from.Get(), to.Get(), false);
    return result;
}

// The copy of a folder gets the source's permission bits and times once
// its contents are written, also when the walk stopped inside it; moved to
// another volume, also what `mv` keeps. A volume that keeps no permission
// bits (FAT) takes the folder without them.
void ZQTreeCopier::FinishFolder(plat::HANDLE from, plat::HANDLE to, bool asMoved)
{
    if (!asMoved) {
        plat::FinishTreeFolder(from, to);
        return;
    }
    plat::DWORD lost = 0;
    plat::FinishMovedTreeFolder(from, to, &lost);
    NoteLost(lost);
}

void ZQTreeCopier::NoteLost(plat::DWORD lost)
{
    m_lost |= lost;
}

// `arrived` is what a move to another volume copies; null for a copy and
// for a move on one volume.
int ZQTreeCopier::Walk(plat::HANDLE from, const ZQPath& fromPath, plat::HANDLE to, const ZQPath& toPath,
                       bool* stays, Arrived* arrived)
{
    std::vector<plat::TreeEntry> entries;
    if (!ListAll(from, entries)) {
        *stays = true;
        Failed(m_wording.verb, plat::GetLastError(), fromPath);
    }
    for (const plat::TreeEntry& entry : entries) {
        if (m_slot.WaitWhilePausedThenCancelled())
            return m_slot.IsAborted() ? kFailed : kCancelled;
        m_slot.SetCurrentItem(entry.name + m_wording.arrow + toPath.GetText());
        const int result = Entry(from, fromPath, to, toPath, entry, arrived);
        if (result == kCancelled || result == kFailed)
            return result;
        if (result != kDone)
            *stays = true;
    }
    return kDone;
}

int ZQTreeCopier::Entry(plat::HANDLE from, const ZQPath& fromPath, plat::HANDLE to, const ZQPath& toPath,
                        const plat::TreeEntry& entry, Arrived* arrived)
{
    if (IsDirectoryLink(entry.attributes))
        return FolderLinkEntry(from, fromPath, to, toPath, entry, arrived);
    if (IsDirectoryEntry(entry.attributes))
        return FolderEntry(from, fromPath, to, toPath, entry, arrived);
    return FileEntry(from, fromPath, to, toPath, entry, arrived);
}

// A link to a folder goes as a link: a move on one volume renames it, a
// copy (and a move to another volume) makes it again. It never replaces
// what has its name at the destination.
int ZQTreeCopier::FolderLinkEntry(plat::HANDLE from, const ZQPath& fromPath, plat::HANDLE to, const ZQPath& toPath,
                                  const plat::TreeEntry& entry, Arrived* arrived)
{
    if (!EntryExists(ZQPath(toPath, entry.name))) {
        if (m_wording.move && !arrived) {
            if (plat::MoveTreeEntry(from, entry.name, to, entry.name, {}))
                return kDone;
        } else {
            plat::DWORD lost = 0;
            const plat::DWORD flags = plat::TREE_COPY_FAIL_IF_EXISTS | (arrived ? plat::TREE_COPY_AS_MOVED : 0);
            if (plat::CopyTreeEntry(from, entry, to, entry.name, flags, {}, m_links, &lost)) {
                NoteLost(lost);
                if (arrived)
                    arrived->files.push_back(entry.name);
                return kDone;
            }
        }
    }
    return Left(kLinkLeft, ZQPath(fromPath, entry.name));
}

// Opens a folder of the source; a mount point is not entered.
int ZQTreeCopier::OpenSource(plat::HANDLE from, const ZQPath& path, const std::string& name, plat::HANDLE* opened)
{
    bool mountPoint = false;
    const int result = Step(m_wording.dirErrorCaption, path, [&] {
        *opened = plat::OpenTreeSubfolder(from, name);
        if (*opened != plat::INVALID_HANDLE_VALUE)
            return true;
        mountPoint = plat::GetLastError() == plat::ERROR_REPARSE_POINT_ENCOUNTERED;
        return mountPoint;
    });
    return mountPoint ? Left("マウントポイントのため処理しません:", path) : result;
}

int ZQTreeCopier::FolderEntry(plat::HANDLE from, const ZQPath& fromPath, plat::HANDLE to, const ZQPath& toPath,
                              const plat::TreeEntry& entry, Arrived* arrived)
{
    const ZQPath source(fromPath, entry.name);
    plat::HANDLE opened = plat::INVALID_HANDLE_VALUE;
    const int open = OpenSource(from, source, entry.name, &opened);
    const FolderScope sub(opened);
    if (open != kDone)
        return open;
    // The source holds the copy being made: that copy stays where it is.
    if (IsCopyBeingMade(sub.Get()))
        return kSkipped;
    ZQPath target(toPath, entry.name);
    if (m_dirQuestion && IsDirectoryEntry(AttributesOf(target))) {
        const int answer = AnswerFolderClash(source, target);
        if (answer != kDone)
            return answer;
    }
    // A move on one volume renames the whole folder when its name is free;
    // a folder that must go to another volume goes there as one piece.
    bool across = m_wording.move && !arrived && EntryExists(target) && AcrossVolumes(source, target);
    if (m_wording.move && !arrived && !EntryExists(target)) {
        const int moved = Step(m_wording.dirErrorCaption, source, [&] {
            if (plat::MoveTreeEntry(from, entry.name, to, target.GetFileName(), {}))
                return true;
            across = plat::GetLastError() == plat::ERROR_NOT_SAME_DEVICE;
            return across;
        });
        if (!across)
            return moved;
    }
    // What a move must empty afterwards is looked at before anything is copied.
    if (across && !CanRemoveFrom(from, fromPath))
        return kSkipped;
    if ((across || arrived) && !CanRemoveFrom(sub.Get(), source))
        return kSkipped;
    plat::HANDLE made = plat::INVALID_HANDLE_VALUE;
    const int make = Step(m_wording.dirErrorCaption, target, [&] {
        made = plat::CreateTreeSubfolder(to, target.GetFileName(), sub.Get(), nullptr);
        return made != plat::INVALID_HANDLE_VALUE;
    });
    const FolderScope copy(made);
    if (make != kDone)
        return make;
    if (across) {
        const int moved = MoveAcross(sub.Get(), source, copy.Get(), target);
        if (moved != kDone)
            return moved;
        return Step(m_wording.dirErrorCaption, source,
                    [&] { return plat::RemoveTreeFolder(from, entry.name) != plat::FALSE; });
    }
    plat::CopyTreeFolderAttributes(sub.Get(), copy.Get());
    Arrived* inside = nullptr;
    if (arrived) {
        arrived->folders.push_back(Arrived{entry.name, true, {}, {}});
        inside = &arrived->folders.back();
    }
    bool stays = false;
    const int result = Walk(sub.Get(), source, copy.Get(), target, &stays, inside);
    FinishFolder(sub.Get(), copy.Get(), arrived != nullptr);
    if (inside)
        inside->whole = !stays;
    if (result != kDone)
        return result;
    if (stays || !m_wording.move || arrived)
        return stays ? kSkipped : kDone;
    return Step(m_wording.dirErrorCaption, source,
                [&] { return plat::RemoveTreeFolder(from, entry.name) != plat::FALSE; });
}

int ZQTreeCopier::AnswerFolderClash(const ZQPath& from, ZQPath& to)
{
    ZQSameDirQuestion& question = *m_dirQuestion;
    question.sourcePath = from;
    question.destinationPath = to;
    if (!question.applyToAll && NameClashQuestion().AskSameDir(question) != IDOK)
        return kCancelled;
    switch (question.choice) {
    case 1:
        return DeleteBeforeReplacing(m_slot, to, from);
    case 2:
        return RenameTarget(to, question.applyToAll != 0, m_wording.dirRenameCaption);
    case 3:
        return kSkipped;
    default:
        return kDone;
    }
}

int ZQTreeCopier::RenameTarget(ZQPath& to, bool applyToAll, const char* caption)
{
    if (applyToAll) {
        const ZQPath wanted = to;
        std::string why;
        const int renamed = AutoRename(to, m_slot.CancelPoll(), why);
        return renamed == kFailed ? Left(why + ":", wanted) : renamed;
    }
    ZQPath renamed;
    switch (AskNewName(to.GetParent(), to.GetFileName(), caption, renamed)) {
    case kNewNameChosen:
        to = renamed;
        return kDone;
    case kNewNameSkipped:
        return kSkipped;
    default:
        return kCancelled;
    }
}

// A file, or a link to a file or to nothing, which goes as a link.
int ZQTreeCopier::FileEntry(plat::HANDLE from, const ZQPath& fromPath, plat::HANDLE to, const ZQPath& toPath,
                            const plat::TreeEntry& entry, Arrived* arrived)
{
    const ZQPath source(fromPath, entry.name);
    ZQPath target(toPath, entry.name);
    const bool rename = m_wording.move && !arrived;
    const plat::DWORD asMoved = arrived ? plat::TREE_COPY_AS_MOVED : 0;
    // Most names are free: the first try makes the new file (neither call
    // ever replaces one), and only a taken name is looked at and asked about.
    m_fileBytes = 0;
    plat::DWORD lost = 0;
    const bool first = rename ? plat::MoveTreeEntry(from, entry.name, to, entry.name, Progress(), &lost)
                              : plat::CopyTreeEntry(from, entry, to, entry.name, plat::TREE_COPY_FAIL_IF_EXISTS | asMoved,
                                                    Progress(), m_links, &lost);
    if (!first) {
        if (m_slot.IsCancelRequested())
            return kCancelled;
        const bool taken = IsTaken(plat::GetLastError());
        // A pipe, a socket or a device is no file to copy.
        if (PassesOver(entry.special, entry.attributes) && !taken)
            return Left(PassedOverText(entry.special) + ":", source);
        bool overwrite = false;
        if (taken && EntryExists(target)) {
            if (const int same = SameFile(source, target); same != kDone)
                return same;
            if (m_fileQuestion) {
                const int answer = AnswerFileClash(source, target);
                if (answer != kDone)
                    return answer;
            }
            // A folder is never overwritten (a move would only put it aside
            // under a "~" name): the step then fails on the taken name.
            const plat::DWORD now = AttributesOf(target);
            overwrite = now != plat::INVALID_FILE_ATTRIBUTES && !IsDirectoryEntry(now);
        }
        const int result = Step(m_wording.fileErrorCaption, source, [&] {
            if (!rename)
                return CopyOver(from, entry, to, target, overwrite, arrived != nullptr);
            if (overwrite)
                return ExchangeMove(source, target, Progress(), &lost);
            return plat::MoveTreeEntry(from, entry.name, to, target.GetFileName(), Progress(), &lost) != plat::FALSE;
        });
        if (result != kDone)
            return result;
    }
    m_bytesDone += m_fileBytes;
    if (arrived)
        arrived->files.push_back(entry.name);
    // A file moved on its own to another volume (into a folder mounted
    // there) says at once what it lost; within a move as one piece, the
    // piece says it.
    if (rename && lost != 0)
        Left(NotKeptText(lost) + ":", target);
    else
        NoteLost(lost);
    return kDone;
}

// Already there under that name, or a link to the very file that has it: a
// copy has nothing to do, and a copied link would take its target's place;
// a move leaves the entry (and so its folder) where it was.
int ZQTreeCopier::SameFile(const ZQPath& source, const ZQPath& target)
{
    if (!IsSameFile(source, target))
        return kDone;
    if (m_wording.move)
        return Left("移動元・先が同じ場所です:", source);
    return IsSameEntry(source, target) ? kSkipped : Left("コピー元・先が同じ場所です:", source);
}

int ZQTreeCopier::AnswerFileClash(const ZQPath& from, ZQPath& to)
{
    int choice = 0;
    bool forAll = false;
    if (AskSameFile(*m_fileQuestion, from, to, &choice, &forAll) != IDOK)
        return kCancelled;
    switch (choice) {
    case 0:
        return GetFileLastWriteTime(to) < GetFileLastWriteTime(from) ? kDone : kSkipped;
    case 1:
        return kDone;
    case 2:
        return RenameTarget(to, forAll, m_wording.fileRenameCaption);
    default:
        return kSkipped;
    }
}

// Copies over what may be there. A read-only file chosen to be overwritten
// is replaced as it is, never made writable first: another name of that
// file would stay writable.
bool ZQTreeCopier::CopyOver(plat::HANDLE from, const plat::TreeEntry& entry, plat::HANDLE to, const ZQPath& target,
                            bool overwrite, bool asMoved)
{
    plat::DWORD flags = overwrite ? plat::TREE_COPY_REPLACE_READ_ONLY : plat::TREE_COPY_FAIL_IF_EXISTS;
    if (asMoved)
        flags |= plat::TREE_COPY_AS_MOVED;
    plat::DWORD lost = 0;
    if (!plat::CopyTreeEntry(from, entry, to, target.GetFileName(), flags, Progress(), m_links, &lost))
        return false;
    NoteLost(lost);
    return true;
}

int ZQTreeCopier::Move(const ZQPath& source, const ZQPath& destination)
{
    m_topError = 0;
    const bool copyMode = LiesInside(source, destination) || LiesInside(destination, source) ||
                          IsDirectoryEntry(AttributesOf(destination));
    if (!copyMode) {
        if (plat::MoveFile(source, destination))
            return kDone;
        if (plat::GetLastError() != plat::ERROR_NOT_SAME_DEVICE) {
            m_topError = plat::GetLastError();
            return kFailed;
        }
        return MoveTopAcross(source, destination);
    }
    if (AcrossVolumes(source, destination))
        return MoveTopAcross(source, destination);
    bool stays = false;
    const int result = WalkTop(source, destination, &stays);
    if (result == kDone && !stays && !LiesInside(destination, source))
        RemoveMovedSource(source);
    return result;
}

bool ZQTreeCopier::AcrossVolumes(const ZQPath& source, const ZQPath& destination) const
{
    plat::FileIdentity from;
    plat::FileIdentity to;
    return plat::GetFileIdentity(source, &from) && plat::GetFileIdentity(destination, &to) && from.device != to.device;
}

// Whether the entries of `folder` may be removed once they arrived; asked
// before any of them is copied, so that a move whose source must stay
// copies nothing (a read-only volume, a folder the user may not change).
bool ZQTreeCopier::CanRemoveFrom(plat::HANDLE folder, const ZQPath& path)
{
    return Step(m_wording.dirErrorCaption, path,
                [&] { return plat::CanRemoveFromTreeFolder(folder) != plat::FALSE; }) == kDone;
}

int ZQTreeCopier::MoveTopAcross(const ZQPath& source, const ZQPath& destination)
{
    const FolderScope parent(plat::OpenTreeFolder(source.GetParent()));
    const FolderScope from(plat::OpenTreeFolder(source, plat::TREE_OPEN_AS_ENTERED));
    if (parent.Get() == plat::INVALID_HANDLE_VALUE || from.Get() == plat::INVALID_HANDLE_VALUE) {
        m_topError = plat::GetLastError();
        return kFailed;
    }
    if (!CanRemoveFrom(parent.Get(), source.GetParent()) || !CanRemoveFrom(from.Get(), source))
        return m_slot.IsAborted() ? kFailed : kDone;
    const FolderScope to(plat::CreateTreeFolder(destination, from.Get(), nullptr));
    if (to.Get() == plat::INVALID_HANDLE_VALUE) {
        m_topError = plat::GetLastError();
        return kFailed;
    }
    const int result = MoveAcross(from.Get(), source, to.Get(), destination);
    if (result == kDone && !LiesInside(destination, source))
        RemoveMovedSource(source);
    return result == kSkipped ? kDone : result;
}

// Moves the contents of the folder `from` into its copy `to` on another
// volume: everything is copied first, and only once all of it arrived is
// it removed from the source. kDone when the source folder is empty now
// (for the caller to remove), kSkipped when it stays, kCancelled, kFailed.
int ZQTreeCopier::MoveAcross(plat::HANDLE from, const ZQPath& source, plat::HANDLE to, const ZQPath& target)
{
    if (m_links == plat::INVALID_HANDLE_VALUE)
        m_links = plat::CreateTreeLinkTable();
    m_lost = 0;
    const int failuresBefore = m_slot.GetFailureCount();
    plat::CopyTreeFolderAttributes(from, to);
    Arrived arrived;
    bool stays = false;
    const int result = Walk(from, source, to, target, &stays, &arrived);
    FinishFolder(from, to, true);
    if (result != kDone || m_slot.GetFailureCount() > failuresBefore) {
        // Half a folder in each place would work in neither (a repository,
        // a project): the source stays whole.
        m_slot.Report("\r\n全てを移動できなかったため移動元を残しました:" + source.GetText());
        m_slot.Report("\r\n移動できた分は移動先にコピーされています:" + target.GetText());
        return result == kDone ? kSkipped : result;
    }
    arrived.whole = !stays;
    const bool removed = RemoveArrived(from, source, arrived);
    if (m_lost != 0)
        Left(NotKeptText(m_lost) + ":", target);
    if (m_slot.IsAborted())
        return kFailed;
    return removed && arrived.whole ? kDone : kSkipped;
}

// Removes from the source folder `folder` what arrived of it. True when
// all of that went.
bool ZQTreeCopier::RemoveArrived(plat::HANDLE folder, const ZQPath& path, const Arrived& arrived)
{
    bool all = true;
    for (const std::string& name : arrived.files) {
        const ZQPath entry(path, name);
        if (Step(m_wording.fileErrorCaption, entry,
                 [&] { return plat::DeleteTreeEntry(folder, name) != plat::FALSE; }) != kDone)
            all = false;
        if (m_slot.IsAborted())
            return false;
    }
    for (const Arrived& inside : arrived.folders) {
        if (!RemoveFolder(folder, ZQPath(path, inside.name), inside.name, &inside))
            all = false;
        if (m_slot.IsAborted())
            return false;
    }
    return all;
}

// Removes what arrived of the folder `name` of `parent`, and the folder
// itself when all of it arrived.
bool ZQTreeCopier::RemoveFolder(plat::HANDLE parent, const ZQPath& path, const std::string& name,
                                const Arrived* arrived)
{
    plat::HANDLE opened = plat::INVALID_HANDLE_VALUE;
    if (OpenSource(parent, path, name, &opened) != kDone)
        return false;
    const FolderScope folder(opened);
    if (!RemoveArrived(folder.Get(), path, *arrived) || !arrived->whole)
        return false;
    return Step(m_wording.dirErrorCaption, path,
                [&] { return plat::RemoveTreeFolder(parent, name) != plat::FALSE; }) == kDone;
}

// Removes the source once everything in it went.
void ZQTreeCopier::RemoveMovedSource(const ZQPath& source)
{
    Step(m_wording.dirErrorCaption, source, [&] {
        ClearAttributes(source);
        if (plat::RemoveDirectory(source))
            return true;
        if (plat::GetLastError() != plat::ERROR_CURRENT_DIRECTORY)
            return false;
        plat::SetCurrentDirectory(source.GetParent());
        return plat::RemoveDirectory(source) != plat::FALSE;
    });
}

}  // namespace zqoperations::detail
