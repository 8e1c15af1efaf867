#include "operations/ZQCopyMovePathList.h"

#include "common/ZQTypedPath.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQFileOperator.h"
#include "operations/ZQNameClash.h"
#include "operations/detail/ZQEngineSlot.h"
#include "operations/detail/ZQEntryChecks.h"
#include "operations/detail/ZQExchangeMove.h"
#include "operations/detail/ZQPasteDirectoryQuestion.h"
#include "operations/detail/ZQTreeCopier.h"
#include "operations/detail/ZQTreeDeleter.h"
#include "platform/FileApi.h"
#include "platform/LastError.h"
#include "workers/ZQNameClashQuestion.h"

using zqoperations::detail::AttributesOf;
using zqoperations::detail::DeleteBeforeReplacing;
using zqoperations::detail::EntryExists;
using zqoperations::detail::ExchangeMove;
using zqoperations::detail::IsDirectoryEntry;
using zqoperations::detail::IsDirectoryLink;
using zqoperations::detail::IsLink;
using zqoperations::detail::IsPassedOver;
using zqoperations::detail::IsSameEntry;
using zqoperations::detail::IsSameFile;
using zqoperations::detail::LiesInside;
using zqoperations::detail::NotKeptText;
using zqoperations::detail::PassedOverText;
using zqoperations::detail::ZQEngineSlot;
using zqoperations::detail::ZQPasteDirectoryQuestion;
using zqoperations::detail::ZQTreeCopier;

namespace {

constexpr int kDone = 4;
constexpr int kCancel = 5;
constexpr int kSkip = 6;
constexpr int kFail = 7;
constexpr char kEnd[] = "\r\n";

/// One call's state: the clash questions and the directory answer hold for
/// the rest of the list.
class PathListBody {
public:
    PathListBody(const ZQPath& destination, bool move, ZQFileOperator& folder)
        : m_destination(destination), m_move(move), m_verb(move ? "移動" : "コピー"), m_folder(folder), m_slot(&folder),
          m_directories(m_verb)
    {
        m_fileQuestion.moveWording = move ? 1 : 0;
        m_dirQuestion.moveWording = move ? 1 : 0;
    }

    int Run(const std::vector<std::string>& paths);

private:
    int End(int result);
    /// Reports why the path is not copied or moved, and counts it.
    int Refused(const std::string& text);
    int Path(const std::string& entry);
    int Directory(const ZQPath& source, ZQPath target);
    int AnswerDirectoryClash(const ZQPath& source, ZQPath& target);
    int File(const ZQPath& source, ZQPath target);
    int DirectoryLink(const ZQPath& source, const ZQPath& target);
    bool CopyFileOver(const ZQPath& source, const ZQPath& target);
    bool MoveFileOver(const ZQPath& source, const ZQPath& target, plat::DWORD* lost);

    ZQPath m_destination;
    bool m_move;
    std::string m_verb;
    ZQFileOperator& m_folder;
    ZQEngineSlot m_slot;
    ZQSameFileQuestion m_fileQuestion;
    ZQSameDirQuestion m_dirQuestion;
    ZQPasteDirectoryQuestion m_directories;
};

int PathListBody::Run(const std::vector<std::string>& paths)
{
    m_slot.SetRunning();
    for (const std::string& path : paths) {
        if (m_slot.WaitWhilePausedThenCancelled())
            return End(kCancel);
        const int result = Path(path);
        if (result == kCancel || result == kFail)
            return End(result);
    }
    return End(kDone);
}

// A command in which a path was refused or passed over says so, and does
// not end as done.
int PathListBody::End(int result)
{
    return m_slot.GetFailureCount() > 0 ? m_slot.EndWithFailures(result) : result;
}

int PathListBody::Refused(const std::string& text)
{
    m_slot.ReportFailure(text + kEnd);
    return kSkip;
}

int PathListBody::Path(const std::string& entry)
{
    if (!IsLocalPath(entry)) {
        m_slot.Report(entry + "...");
        return Refused(kNotALocalPath);
    }
    const ZQPath source(ZQTypedPath::ToProgram(entry));
    const std::string name = source.GetFileName();
    ZQPath target(m_destination, name);
    m_slot.SetCurrentItem(name + " → " + target.GetFileName());
    m_slot.Report(source.GetText() + "...");
    if (IsSameFile(source, target)) {
        // Nothing is moved, so the command is not done; nor is a link put
        // in the place of the file it leads to.
        if (m_move)
            return Refused("移動元・先が同じ場所です");
        if (!IsSameEntry(source, target))
            return Refused("コピー元・先が同じ場所です");
        // A copy into the folder it came from is made beside it.
        std::string why;
        const int renamed = AutoRename(target, m_slot.CancelPoll(), why);
        if (renamed != kDone) {
            m_slot.Report(why + kEnd);
            return renamed;
        }
    }
    const plat::DWORD attributes = AttributesOf(source);
    if (m_move && attributes != plat::INVALID_FILE_ATTRIBUTES && (attributes & plat::FILE_ATTRIBUTE_SYSTEM))
        return Refused("システム属性のため移動しません:" + source.GetText());
    if (IsDirectoryLink(attributes))
        return DirectoryLink(source, target);
    if (IsDirectoryEntry(attributes))
        return Directory(source, target);
    return File(source, target);
}

// A link to a directory goes as the link itself, as M moves it: its target
// is never entered, emptied or copied. One whose name is taken is refused.
int PathListBody::DirectoryLink(const ZQPath& source, const ZQPath& target)
{
    const bool done = !EntryExists(target) && (m_move ? plat::MoveFile(source, target) != plat::FALSE
                                                      : plat::CopyLink(source, target, plat::TRUE) != plat::FALSE);
    if (!done)
        return Refused("ジャンクションまたはシンボリックリンク:" + source.GetText());
    m_slot.Report(m_verb + kEnd);
    return kDone;
}

int PathListBody::Directory(const ZQPath& source, ZQPath target)
{
    // A directory moved into itself would be copied into its own copy and
    // then deleted; copied there, its copy would hold a copy of the folder
    // it was put in. Refused as the copy and move commands refuse it.
    if (LiesInside(target, source))
        return Refused(m_move ? "移動先が移動元の中にあるため移動できません"
                              : "コピー先がコピー元の中にあるためコピーできません");
    const int asked = m_directories.Ask(source, target.GetParent());
    if (asked == kCancel)
        return kCancel;
    if (asked == kSkip) {
        m_slot.Report(std::string("スキップ") + kEnd);
        return kSkip;
    }
    if (IsDirectoryEntry(AttributesOf(target))) {
        const int failuresBefore = m_slot.GetFailureCount();
        const int answer = AnswerDirectoryClash(source, target);
        // What deleting the old directory left stands on lines of its own;
        // the verb then starts a line after them.
        if (m_slot.GetFailureCount() > failuresBefore)
            m_slot.Report(kEnd);
        if (answer != kDone)
            return answer;
    }
    m_slot.Report(m_verb);
    // The walk reports what it passed over or failed at on lines of its
    // own, counted with the list's other failures; the word that closes
    // the directory's line then stands on a line after them. What went
    // wrong inside one directory, or with the directory itself, does not
    // keep the other paths from going; only the user's Abort does.
    const int failuresBefore = m_slot.GetFailureCount();
    ZQTreeCopier walk(m_slot, &m_fileQuestion, &m_dirQuestion, m_move);
    const int result = m_move ? walk.Move(source, target) : walk.Copy(source, target);
    const bool walkReported = m_slot.GetFailureCount() > failuresBefore;
    const std::string closing = walkReported ? kEnd : "";
    switch (result) {
    case kDone:
        if (walkReported) {
            m_slot.Report(closing + "失敗" + kEnd);
            return kSkip;
        }
        m_slot.Report(kEnd);
        return kDone;
    case kCancel:
        m_slot.Report(closing + "キャンセル" + kEnd);
        return kCancel;
    case kFail:
        if (walk.TopError() != 0 && !m_slot.IsAborted()) {
            m_slot.ReportFailure(closing + ZQEngineSlot::FailureText("", walk.TopError()) + kEnd);
            return kSkip;
        }
        m_slot.Report(closing + "失敗" + kEnd);
        return kFail;
    default:
        return result;
    }
}

int PathListBody::AnswerDirectoryClash(const ZQPath& source, ZQPath& target)
{
    m_dirQuestion.sourcePath = source;
    m_dirQuestion.destinationPath = target;
    if (!m_dirQuestion.applyToAll && NameClashQuestion().AskSameDir(m_dirQuestion) == IDCANCEL)
        return kCancel;
    switch (m_dirQuestion.choice) {
    case 0:
        m_slot.Report("単純な追加");
        return kDone;
    case 1:
        m_slot.Report("削除してから処理");
        // What could not be deleted is added to; what stays instead of a
        // link or a mount point is not written into.
        return DeleteBeforeReplacing(m_slot, target, source);
    case 2:
        if (m_dirQuestion.applyToAll) {
            std::string why;
            const int renamed = AutoRename(target, m_slot.CancelPoll(), why);
            if (renamed != kDone) {
                m_slot.Report(why + kEnd);
                return renamed;
            }
            m_slot.Report("自動リネーム → ");
        } else {
            ZQPath renamed;
            const int answer = AskNewName(m_destination, source.GetFileName(), "同名のﾃﾞｨﾚｸﾄﾘが存在します／ﾄﾞﾛｯﾌﾟ",
                                          renamed);
            if (answer == 7) {
                m_slot.Report(std::string("スキップ") + kEnd);
                return kSkip;
            }
            if (answer != 6) {
                m_slot.Report(std::string("キャンセル") + kEnd);
                return kCancel;
            }
            target = renamed;
            m_slot.Report("リネーム → ");
        }
        m_slot.Report(target.GetFileName());
        return kDone;
    default:
        m_slot.Report(std::string("スキップ") + kEnd);
        return kSkip;
    }
}

int PathListBody::File(const ZQPath& source, ZQPath target)
{
    // The clash's words are reported once it is known whether the file
    // was written.
    std::string outcome;
    const int clash = ResolveNameClash(source, m_fileQuestion, m_verb, m_slot.CancelPoll(), target, outcome);
    if (clash != kDone) {
        m_slot.Report(outcome);
        if (clash == kSkip)
            m_slot.Report(kEnd);
        return clash;
    }
    plat::DWORD lost = 0;
    if (m_move ? MoveFileOver(source, target, &lost) : CopyFileOver(source, target)) {
        m_slot.Report(outcome + kEnd);
        if (lost != 0)
            m_slot.ReportFailure(NotKeptText(lost) + ":" + target.GetText() + kEnd);
        return kDone;
    }
    const plat::DWORD error = plat::GetLastError();
    plat::SpecialEntry special = plat::SpecialEntry::kNone;
    if (IsPassedOver(source, &special))
        return Refused(PassedOverText(special));
    // The paste goes on with the next path; the line says why this one failed.
    return Refused(ZQEngineSlot::FailureText(outcome, error));
}

// A read-only file chosen to be overwritten is replaced as it is, never
// made writable first: another name of that file would stay writable. A
// link is copied as a link.
bool PathListBody::CopyFileOver(const ZQPath& source, const ZQPath& target)
{
    if (IsLink(AttributesOf(source)))
        return plat::CopyLink(source, target, plat::FALSE) != plat::FALSE;
    return plat::CopyFileReplacing(source, target, {}) != plat::FALSE;
}

// The clash question chose to overwrite: the old file is exchanged for
// the new one, and comes back should the new one not arrive (a full
// volume), unless it is the source itself.
bool PathListBody::MoveFileOver(const ZQPath& source, const ZQPath& target, plat::DWORD* lost)
{
    if (plat::MoveFileWithProgress(source, target, {}, lost))
        return true;
    const plat::DWORD error = plat::GetLastError();
    if (error != plat::ERROR_FILE_EXISTS && error != plat::ERROR_ALREADY_EXISTS)
        return false;
    if (IsDirectoryEntry(AttributesOf(target)) || LiesInside(target, source)) {
        plat::SetLastError(error);
        return false;
    }
    return ExchangeMove(source, target, {}, lost);
}

}  // namespace

const char kNotALocalPath[] = "ローカルのパスではないため処理しません";

bool IsLocalPath(const std::string& entry)
{
    const ZQPath path(ZQTypedPath::ToProgram(entry));
    return path.IsAbsolute() && !path.IsDriveRelative();
}

int CopyMovePathList(const ZQPath& destination, plat::DWORD effect, const std::vector<std::string>& paths,
                     ZQFileOperator& folder)
{
    if (paths.empty() || effect == 0)
        return kFail;
    return PathListBody(destination, (effect & ZQFileOperator::kDropEffectMove) != 0, folder).Run(paths);
}
