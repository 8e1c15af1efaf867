#include "operations/ZQCopyTree.h"

#include "common/ZQFileTime.h"
#include "common/ZQFileUtil.h"
#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "operations/ZQDeleteTree.h"
#include "operations/ZQFindHandle.h"
#include "operations/ZQLastErrorException.h"
#include "operations/ZQNameClash.h"
#include "operations/detail/ZQEngineSlot.h"
#include "operations/detail/ZQEntryChecks.h"
#include "platform/FileApi.h"
#include "platform/FindApi.h"
#include "platform/LastError.h"

#include <optional>

namespace {

using namespace zqoperations::detail;

constexpr int kGoOn = 4;
constexpr int kCancel = 5;
constexpr int kSkip = 6;
constexpr int kFail = 7;

struct TreeWording {
    bool move;
    const char* arrow;
    const char* fileRenameCaption;
    const char* dirRenameCaption;
    const char* failureCaption;
};

const TreeWording kCopyWording{false, " → ", "同名のファイルが存在します／ｺﾋﾟｰ", "同名のﾃﾞｨﾚｸﾄﾘが存在します／ｺﾋﾟｰ",
                               "コピー失敗"};
const TreeWording kMoveWording{true, " -> ", "同名のファイルが存在します／移動", "同名のディレクトリが存在します／移動",
                               "移動失敗"};

// One walk over a tree for one CopyTree or MoveTree call. It remembers the
// destination it was asked to fill, so that a destination inside the source
// is never walked into while it is being made.
class TreeWalker {
public:
    TreeWalker(ZQSameFileQuestion* fileQuestion, ZQSameDirQuestion* dirQuestion, ZQFileOperator* op,
               const TreeWording& wording)
        : m_fileQuestion(fileQuestion), m_dirQuestion(dirQuestion), m_op(op), m_slot(op), m_wording(wording)
    {
    }

    /// Runs `walk` and leaves the failing call's code (or 0) as the last error.
    template <typename Steps>
    int Run(Steps walk)
    {
        const int result = walk();
        plat::SetLastError(result == kFail ? m_error : 0);
        return result;
    }
    int Walk(const ZQPath& source, const ZQPath& destination);
    int Move(const ZQPath& source, const ZQPath& destination);

private:
    int Entry(const ZQPath& destination, const ZQPath& source, const plat::WIN32_FIND_DATA& data);
    int DirectoryEntry(const ZQPath& from, ZQPath to, const std::string& name, plat::DWORD attributes);
    int FileEntry(const ZQPath& from, ZQPath to, const std::string& name, const plat::WIN32_FIND_DATA& data);
    int AnswerDirectoryClash(const ZQPath& from, ZQPath& to, const std::string& name);
    int AnswerFileClash(const ZQPath& from, ZQPath& to, const std::string& name, const plat::WIN32_FIND_DATA& data);
    int RenameTarget(ZQPath& to, const std::string& name, bool applyToAll, const char* caption);
    int TransferFile(const ZQPath& from, const ZQPath& to);
    bool IsCopyBeingMade(const ZQPath& path) const;
    void RemoveMovedSource(const ZQPath& source);
    int Failed(plat::DWORD error);

    ZQSameFileQuestion* m_fileQuestion;
    ZQSameDirQuestion* m_dirQuestion;
    ZQFileOperator* m_op;
    ZQEngineSlot m_slot;
    const TreeWording& m_wording;
    std::optional<plat::FileIdentity> m_topDestination;
    plat::DWORD m_error = 0;
};

int TreeWalker::Failed(plat::DWORD error)
{
    m_error = error;
    return kFail;
}

bool TreeWalker::IsCopyBeingMade(const ZQPath& path) const
{
    plat::FileIdentity identity;
    return m_topDestination && plat::GetFileIdentity(path, &identity) && identity == *m_topDestination;
}

int TreeWalker::Walk(const ZQPath& source, const ZQPath& destination)
{
    if (!plat::CreateDirectory(destination)) {
        const plat::DWORD error = plat::GetLastError();
        // A file of that name is no folder to fill, nor to give attributes to.
        if (error != plat::ERROR_ALREADY_EXISTS || !IsDirectoryEntry(AttributesOf(destination)))
            return Failed(error);
    }
    if (!m_topDestination) {
        plat::FileIdentity identity;
        if (plat::GetFileIdentity(destination, &identity))
            m_topDestination = identity;
    }
    const plat::DWORD attributes = AttributesOf(source);
    if (attributes != plat::INVALID_FILE_ATTRIBUTES)
        plat::SetFileAttributes(destination, SettableAttributes(attributes));
    plat::WIN32_FIND_DATA data;
    ZQFindHandle find(plat::FindFirstFile(ZQPath::Join(source, "*.*"), &data));
    if (!find.IsValid())
        return Failed(plat::GetLastError());
    do {
        const std::string name = data.cFileName;
        if (name == "." || name == "..")
            continue;
        if (m_slot.WaitWhilePausedThenCancelled())
            return kCancel;
        m_slot.SetCurrentItem(name + m_wording.arrow + destination.GetText());
        const int result = Entry(destination, source, data);
        if (result == kCancel || result == kFail)
            return result;
    } while (plat::FindNextFile(find.Get(), &data));
    return kGoOn;
}

int TreeWalker::Entry(const ZQPath& destination, const ZQPath& source, const plat::WIN32_FIND_DATA& data)
{
    const std::string name = data.cFileName;
    const ZQPath from(source, name);
    const ZQPath to(destination, name);
    if (data.dwFileAttributes & plat::FILE_ATTRIBUTE_DIRECTORY)
        return DirectoryEntry(from, to, name, data.dwFileAttributes);
    return FileEntry(from, to, name, data);
}

int TreeWalker::DirectoryEntry(const ZQPath& from, ZQPath to, const std::string& name, plat::DWORD attributes)
{
    if (IsDirectoryLink(attributes)) {
        // A move takes the link itself along when its name is free.
        if (m_wording.move && !EntryExists(to) && plat::MoveFile(from, to))
            return kGoOn;
        m_slot.Report("ジャンクションまたはシンボリックリンク:" + from.GetText() + "\r\n");
        return kSkip;
    }
    if (IsCopyBeingMade(from))
        return kSkip;
    if (m_dirQuestion && IsDirectoryEntry(AttributesOf(to))) {
        const int answer = AnswerDirectoryClash(from, to, name);
        if (answer != kGoOn)
            return answer;
    }
    if (!m_wording.move)
        return Walk(from, to);
    return Move(from, to) == kGoOn ? kGoOn : Failed(m_error);
}

int TreeWalker::AnswerDirectoryClash(const ZQPath& from, ZQPath& to, const std::string& name)
{
    ZQSameDirQuestion& question = *m_dirQuestion;
    question.sourcePath = from;
    question.destinationPath = to;
    if (!question.applyToAll && NameClashQuestion().AskSameDir(question) != IDOK)
        return kCancel;
    switch (question.choice) {
    case 1:
        // Never delete a destination that holds the source, or lies in it.
        if (!LiesInside(to, from) && !LiesInside(from, to)) {
            try {
                DeleteTree(to, m_op);
            } catch (const ZQLastErrorException&) {
                // What could not be deleted is merged into.
            }
        }
        return kGoOn;
    case 2:
        return RenameTarget(to, name, question.applyToAll != 0, m_wording.dirRenameCaption);
    case 3:
        return kSkip;
    default:
        return kGoOn;
    }
}

int TreeWalker::RenameTarget(ZQPath& to, const std::string& name, bool applyToAll, const char* caption)
{
    if (applyToAll) {
        ZQPath unique;
        if (!MakeUniqueFileName(to, unique))
            return Failed(0);
        to = unique;
        return kGoOn;
    }
    ZQPath renamed;
    switch (AskNewName(to.GetParent(), name, caption, renamed)) {
    case 6:
        to = renamed;
        return kGoOn;
    case 7:
        return kSkip;
    default:
        return kCancel;
    }
}

int TreeWalker::FileEntry(const ZQPath& from, ZQPath to, const std::string& name, const plat::WIN32_FIND_DATA& data)
{
    // Most names are free: the first try makes the new file (neither call
    // ever replaces one), and only a taken name is looked at and asked about.
    if (m_wording.move ? plat::MoveFile(from, to) : plat::CopyFile(from, to, plat::TRUE))
        return kGoOn;
    const plat::DWORD error = plat::GetLastError();
    if (error == plat::ERROR_FILE_EXISTS || error == plat::ERROR_ALREADY_EXISTS) {
        const plat::DWORD existing = AttributesOf(to);
        if (existing != plat::INVALID_FILE_ATTRIBUTES && !IsDirectoryEntry(existing)) {
            if (IsSameEntry(from, to))
                return kSkip;
            if (m_fileQuestion) {
                const int answer = AnswerFileClash(from, to, name, data);
                if (answer != kGoOn)
                    return answer;
            }
        }
    }
    return TransferFile(from, to);
}

int TreeWalker::AnswerFileClash(const ZQPath& from, ZQPath& to, const std::string& name,
                                const plat::WIN32_FIND_DATA& data)
{
    ZQSameFileQuestion& question = *m_fileQuestion;
    question.sourcePath = from;
    question.destinationPath = to;
    if (!question.applyToAll && NameClashQuestion().AskSameFile(question) != IDOK)
        return kCancel;
    switch (question.choice) {
    case 0: {
        ZQFileTime sourceWrite;
        sourceWrite = data.ftLastWriteTime;
        return GetFileLastWriteTime(to) < sourceWrite ? kGoOn : kSkip;
    }
    case 1:
        return kGoOn;
    case 2:
        return RenameTarget(to, name, question.applyToAll != 0, m_wording.fileRenameCaption);
    default:
        return kSkip;
    }
}

// Copies (or moves) one file over what may be there; a failure asks
// nothing more and stops the walk.
int TreeWalker::TransferFile(const ZQPath& from, const ZQPath& to)
{
    if (!plat::CopyFile(from, to, plat::FALSE)) {
        const plat::DWORD error = plat::GetLastError();
        const plat::DWORD attributes = AttributesOf(to);
        ClearAttributes(to);
        if (!plat::CopyFile(from, to, plat::FALSE)) {
            if (attributes != plat::INVALID_FILE_ATTRIBUTES)
                plat::SetFileAttributes(to, SettableAttributes(attributes));
            ThreadMessageBox(from, m_wording.failureCaption, MB_ICONEXCLAMATION);
            return Failed(error);
        }
    }
    if (m_wording.move && EntryExists(to) && !plat::DeleteFile(from)) {
        ClearAttributes(from);
        plat::DeleteFile(from);
    }
    return kGoOn;
}

int TreeWalker::Move(const ZQPath& source, const ZQPath& destination)
{
    const bool copyMode = LiesInside(source, destination) || LiesInside(destination, source) ||
                          source.GetRoot() != destination.GetRoot() || IsDirectoryEntry(AttributesOf(destination));
    if (!copyMode) {
        if (plat::MoveFile(source, destination))
            return kGoOn;
        if (plat::GetLastError() != plat::ERROR_NOT_SAME_DEVICE)
            return Failed(plat::GetLastError());
    }
    const int result = Walk(source, destination);
    if (result == kGoOn && !LiesInside(destination, source))
        RemoveMovedSource(source);
    return result;
}

// Removes the source once everything in it went; one that keeps skipped or
// refused entries stays.
void TreeWalker::RemoveMovedSource(const ZQPath& source)
{
    ClearAttributes(source);
    if (plat::RemoveDirectory(source) || plat::GetLastError() != plat::ERROR_CURRENT_DIRECTORY)
        return;
    plat::SetCurrentDirectory(source.GetParent());
    plat::RemoveDirectory(source);
}

}  // namespace

int CopyTree(ZQSameFileQuestion* fileQuestion, ZQSameDirQuestion* dirQuestion, const ZQPath& source,
             const ZQPath& destination, ZQFileOperator* op)
{
    TreeWalker walker(fileQuestion, dirQuestion, op, kCopyWording);
    return walker.Run([&] { return walker.Walk(source, destination); });
}

int MoveTree(ZQSameFileQuestion* fileQuestion, ZQSameDirQuestion* dirQuestion, const ZQPath& source,
             const ZQPath& destination, ZQFileOperator* op)
{
    TreeWalker walker(fileQuestion, dirQuestion, op, kMoveWording);
    return walker.Run([&] { return walker.Move(source, destination); });
}
