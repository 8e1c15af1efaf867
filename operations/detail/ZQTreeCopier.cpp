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

}  // namespace

ZQTreeCopier::ZQTreeCopier(ZQEngineSlot& slot, ZQSameFileQuestion* fileQuestion, ZQSameDirQuestion* dirQuestion,
                           bool move)
    : m_slot(slot), m_fileQuestion(fileQuestion), m_dirQuestion(dirQuestion),
      m_wording(move ? kMoveWording : kCopyWording)
{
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
    const int result = Walk(from.Get(), source, to.Get(), destination, stays);
    FinishFolder(from.Get(), to.Get());
    return result;
}

// The copy of a folder gets the source's permission bits and times once
// its contents are written, also when the walk stopped inside it. A volume
// that keeps no permission bits (FAT) takes the folder without them.
void ZQTreeCopier::FinishFolder(plat::HANDLE from, plat::HANDLE to)
{
    plat::FinishTreeFolder(from, to);
}

int ZQTreeCopier::Walk(plat::HANDLE from, const ZQPath& fromPath, plat::HANDLE to, const ZQPath& toPath,
                       bool* stays)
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
        const int result = Entry(from, fromPath, to, toPath, entry);
        if (result == kCancelled || result == kFailed)
            return result;
        if (result != kDone)
            *stays = true;
    }
    return kDone;
}

int ZQTreeCopier::Entry(plat::HANDLE from, const ZQPath& fromPath, plat::HANDLE to, const ZQPath& toPath,
                        const plat::TreeEntry& entry)
{
    if (IsDirectoryLink(entry.attributes)) {
        // A move takes the link itself along when its name is free.
        if (m_wording.move && !EntryExists(ZQPath(toPath, entry.name)) &&
            plat::MoveTreeEntry(from, entry.name, to, entry.name, {}))
            return kDone;
        return Left("ジャンクションまたはシンボリックリンク:", ZQPath(fromPath, entry.name));
    }
    if (IsDirectoryEntry(entry.attributes))
        return FolderEntry(from, fromPath, to, toPath, entry);
    return FileEntry(from, fromPath, to, toPath, entry);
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
                              const plat::TreeEntry& entry)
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
    if (m_wording.move && !EntryExists(target)) {
        // One rename of the whole folder, unless it lies on another volume.
        bool acrossVolumes = false;
        const int moved = Step(m_wording.dirErrorCaption, source, [&] {
            if (plat::MoveTreeEntry(from, entry.name, to, target.GetFileName(), {}))
                return true;
            acrossVolumes = plat::GetLastError() == plat::ERROR_NOT_SAME_DEVICE;
            return acrossVolumes;
        });
        if (!acrossVolumes)
            return moved;
    }
    plat::HANDLE made = plat::INVALID_HANDLE_VALUE;
    const int make = Step(m_wording.dirErrorCaption, target, [&] {
        made = plat::CreateTreeSubfolder(to, target.GetFileName(), sub.Get(), nullptr);
        return made != plat::INVALID_HANDLE_VALUE;
    });
    const FolderScope copy(made);
    if (make != kDone)
        return make;
    plat::CopyTreeFolderAttributes(sub.Get(), copy.Get());
    bool stays = false;
    const int result = Walk(sub.Get(), source, copy.Get(), target, &stays);
    FinishFolder(sub.Get(), copy.Get());
    if (result != kDone)
        return result;
    if (stays || !m_wording.move)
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

int ZQTreeCopier::FileEntry(plat::HANDLE from, const ZQPath& fromPath, plat::HANDLE to, const ZQPath& toPath,
                            const plat::TreeEntry& entry)
{
    const ZQPath source(fromPath, entry.name);
    ZQPath target(toPath, entry.name);
    // Most names are free: the first try makes the new file (neither call
    // ever replaces one), and only a taken name is looked at and asked about.
    m_fileBytes = 0;
    const bool first = m_wording.move ? plat::MoveTreeEntry(from, entry.name, to, entry.name, Progress())
                                      : plat::CopyTreeFile(from, entry, to, entry.name, plat::TRUE, Progress());
    if (first) {
        m_bytesDone += m_fileBytes;
        return kDone;
    }
    if (m_slot.IsCancelRequested())
        return kCancelled;
    const bool taken = IsTaken(plat::GetLastError());
    // A pipe, a socket, a device or a link to nothing is no file to copy.
    if (PassesOver(entry.special, m_wording.move) && !taken)
        return Left(PassedOverText(entry.special) + ":", source);
    bool overwrite = false;
    if (taken) {
        const plat::DWORD existing = AttributesOf(target);
        if (existing != plat::INVALID_FILE_ATTRIBUTES) {
            // Already there under that name: a copy has nothing to do, but
            // a move leaves the file (and so its folder) where it was.
            if (IsSameEntry(source, target))
                return m_wording.move ? Left("移動元・先が同じ場所です:", source) : kSkipped;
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
    }
    const int result = Step(m_wording.fileErrorCaption, source, [&] {
        if (!m_wording.move)
            return CopyOver(from, entry, to, target, overwrite);
        if (overwrite)
            return ExchangeMove(source, target, Progress());
        return plat::MoveTreeEntry(from, entry.name, to, target.GetFileName(), Progress()) != plat::FALSE;
    });
    if (result == kDone)
        m_bytesDone += m_fileBytes;
    return result;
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

// Copies over what may be there. A read-only destination is refused, as on
// Windows: it is made writable for the copy, and read-only again when the
// copy fails or is cancelled.
bool ZQTreeCopier::CopyOver(plat::HANDLE from, const plat::TreeEntry& entry, plat::HANDLE to, const ZQPath& target,
                            bool overwrite)
{
    const plat::BOOL failIfExists = overwrite ? plat::FALSE : plat::TRUE;
    if (plat::CopyTreeFile(from, entry, to, target.GetFileName(), failIfExists, Progress()))
        return true;
    const plat::DWORD error = plat::GetLastError();
    const plat::DWORD attributes = AttributesOf(target);
    if (!overwrite || error != plat::ERROR_ACCESS_DENIED || attributes == plat::INVALID_FILE_ATTRIBUTES ||
        (attributes & plat::FILE_ATTRIBUTE_READONLY) == 0 || IsDirectoryEntry(attributes)) {
        plat::SetLastError(error);
        return false;
    }
    ClearAttributes(target);
    if (plat::CopyTreeFile(from, entry, to, target.GetFileName(), plat::FALSE, Progress()))
        return true;
    const plat::DWORD again = plat::GetLastError();
    plat::SetFileAttributes(target, SettableAttributes(attributes));
    plat::SetLastError(again);
    return false;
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
    }
    bool stays = false;
    const int result = WalkTop(source, destination, &stays);
    if (result == kDone && !stays && !LiesInside(destination, source))
        RemoveMovedSource(source);
    return result;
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
