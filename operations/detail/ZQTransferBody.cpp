#include "operations/detail/ZQTransferBody.h"

#include "common/ZQFileUtil.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQFileItem.h"
#include "filelist/ZQFileOperator.h"
#include "operations/ZQNameClash.h"
#include "operations/detail/ZQEntryChecks.h"
#include "operations/detail/ZQExchangeMove.h"
#include "operations/detail/ZQTreeCopier.h"
#include "operations/detail/ZQTreeDeleter.h"
#include "platform/FileApi.h"
#include "platform/LastError.h"

#include <algorithm>
#include <cmath>

namespace zqoperations::detail {

struct ZQTransferWording {
    bool move;
    const char* header;
    const char* arrow;
    const char* verb;
    const char* rootRefused;
    const char* intoOwnSubtree;
    const char* merge;
    const char* deleteFirst;
    const char* dirRenameCaption;
    const char* fileErrorCaption;
    const char* dirErrorCaption;
    /// What Abort in the directory error box makes of the command.
    int dirAbortResult;
};

namespace {

using enum ZQFileOperator::Result;

const ZQTransferWording kCopy{false,
                              "コピー\r\n",
                              " → ",
                              "コピー",
                              "ルートディレクトリはコピーできません",
                              "コピー先がコピー元の中にあるためコピーできません",
                              "単純な追加コピー",
                              "コピー先を削除してからコピー",
                              "同名のディレクトリが存在します／コピー",
                              "ファイルコピー",
                              "ディレクトリコピー",
                              kCancelled};
const ZQTransferWording kMove{true,
                              "移動\r\n",
                              " -> ",
                              "移動",
                              "ルートディレクトリは移動できません",
                              "移動先が移動元の中にあるため移動できません",
                              "単純な追加移動",
                              "移動先を削除してから移動",
                              "同名のﾃﾞｨﾚｸﾄﾘが存在します／移動",
                              "ファイル移動",
                              "ディレクトリ移動",
                              kFailed};

const std::string kLinkRefused = "ジャンクションまたはシンボリックリンク:";
const std::string kSamePlace = "移動元・先が同じ場所です";
const std::string kSameCopyPlace = "コピー元・先が同じ場所です";

bool IsTaken(plat::DWORD error)
{
    return error == plat::ERROR_FILE_EXISTS || error == plat::ERROR_ALREADY_EXISTS;
}

}  // namespace

ZQTransferBody::ZQTransferBody(ZQFileOperator& source, const std::string& destination, bool move)
    : m_source(source),
      m_slot(&source),
      m_destination(destination),
      m_wording(move ? kMove : kCopy),
      m_total(std::max(static_cast<double>(source.GetMarkedSize()), 0.1)),
      m_hasMarks(source.GetMarkCount() > 0),
      m_cursorAtStart(source.GetCursor())
{
    m_fileQuestion.moveWording = move ? 1 : 0;
    m_dirQuestion.moveWording = move ? 1 : 0;
}

int ZQTransferBody::Run()
{
    m_slot.SetRunning();
    m_slot.Report(std::string(m_wording.header) + m_source.GetRealPath().GetText() + "の選択ファイル → " +
                  m_destination.GetText() + "\r\n");
    const int count = m_source.GetCount();
    int index = m_source.FirstTarget();
    if (index == count)
        return kFailed;
    int result = kDone;
    for (; index != count; index = m_source.NextTarget(index)) {
        if (m_slot.WaitWhilePausedThenCancelled()) {
            result = kCancelled;
            break;
        }
        const ZQFileItem* item = m_source.ItemAt(index);
        if (!item)
            break;
        const int itemResult = Item(*item, index);
        if (itemResult == kCancelled || itemResult == kFailed) {
            result = itemResult;
            break;
        }
    }
    return m_slot.GetFailureCount() > 0 ? m_slot.EndWithFailures(result) : result;
}

void ZQTransferBody::SetPercent(std::uint64_t withinItem) const
{
    // Without marks the command has one target and no total to measure by.
    if (!m_hasMarks) {
        m_slot.SetPercent(0);
        return;
    }
    const double done = m_bytesDone + static_cast<double>(withinItem);
    const int percent = static_cast<int>(std::min(100.0, std::trunc(done / m_total * 100.0)));
    if (withinItem == 0)
        m_slot.SetPercent(percent);
    else
        m_slot.SetPercentWithinFile(percent);
}

// The bar moves within a large file, a pause holds the copy inside it and
// a cancel stops it there.
plat::CopyProgress ZQTransferBody::Progress(const ZQFileItem& item)
{
    const std::uint64_t size = item.GetSize();
    return [this, size](std::uint64_t done, std::uint64_t) {
        SetPercent(std::min(done, size));
        return !m_slot.WaitWhilePausedThenCancelled();
    };
}

// Every removed entry that stood above the cursor's entry moves the cursor
// one up. Compared with where the cursor stood at the start, since the
// snapshot keeps its items: against the moving cursor, the second of two
// removed entries right above it would be missed.
void ZQTransferBody::FollowCursor(int index)
{
    if (index < m_cursorAtStart)
        m_source.SetCursor(std::max(m_source.GetCursor() - 1, 0));
}

// An item the command will not do: its line says why, and it counts.
int ZQTransferBody::Refused(const std::string& text)
{
    m_slot.ReportFailure(text);
    return kSkipped;
}

int ZQTransferBody::Item(const ZQFileItem& item, int index)
{
    const std::string& name = item.GetNameText();
    m_slot.ReportNewLine();
    m_slot.Report(name + "...");
    SetPercent();
    m_slot.SetCurrentItem(name + m_wording.arrow + m_destination.GetText());
    const ZQPath source(m_source.GetRealPath(), name);
    // A member of an archive keeps its folders inside the archive, as an
    // extraction would lay it out; any other item lands by its own name.
    const bool member = (m_source.GetCapabilities() & ZQFileOperator::kArchive) != 0;
    const ZQPath destination(m_destination, member ? name : source.GetFileName());
    if (m_wording.move && item.HasAttribute(plat::FILE_ATTRIBUTE_SYSTEM))
        return Refused("システム属性は移動しません");
    if (source.IsRoot() || source.IsServer())
        return Refused(m_wording.rootRefused);
    // A failure here shows as the copy's own failure to write.
    if (member && !item.IsParentDir())
        CreateDirectoryTree(destination.GetParent());
    // Moved onto itself (both panes on one folder), or onto the file it
    // links to, an item stays as it is, before any question: nothing was
    // moved, so the command is not done. A link copied onto the file it
    // leads to would take that file's place.
    if (!item.IsParentDir() && (m_wording.move || IsLink(item.GetAttributes())) &&
        IsSameFile(source, destination)) {
        if (m_wording.move)
            return Refused(kSamePlace);
        if (!IsSameEntry(source, destination))
            return Refused(kSameCopyPlace);
    }
    if (!item.IsDirectory())
        return File(item, source, destination, index);
    if (IsDirectoryLink(item.GetAttributes()))
        return DirectoryLink(source, destination, index);
    if (item.IsParentDir())
        return kSkipped;
    return Directory(item, source, destination, index);
}

int ZQTransferBody::File(const ZQFileItem& item, const ZQPath& source, ZQPath destination, int index)
{
    std::string outcome;
    const int clash = ResolveNameClash(source, m_fileQuestion, m_wording.verb, m_slot.CancelPoll(), destination, outcome);
    if (clash != kDone) {
        m_slot.Report(outcome);
        return clash;
    }
    plat::DWORD error = 0;
    plat::DWORD lost = 0;
    plat::SpecialEntry special = plat::SpecialEntry::kNone;
    const ZQStepEnd end = m_wording.move ? MoveOne(item, source, destination, &error, &special, &lost)
                                         : CopyOne(item, source, destination, &error, &special);
    if (special != plat::SpecialEntry::kNone)
        return Refused(PassedOverText(special));
    switch (end) {
    case ZQStepEnd::kDone:
        m_slot.Report(outcome);
        m_bytesDone += static_cast<double>(item.GetSize());
        if (m_wording.move)
            FollowCursor(index);
        if (lost != 0)
            Refused("\r\n" + NotKeptText(lost) + ":" + destination.GetText());
        return kDone;
    case ZQStepEnd::kIgnored:
        return Refused(ZQEngineSlot::FailureText(m_wording.verb, error));
    case ZQStepEnd::kCancelled:
        return kCancelled;
    case ZQStepEnd::kAborted:
        if (ZQEngineSlot::IsReported(end, error))
            Refused(ZQEngineSlot::FailureText(m_wording.verb, error));
        break;
    }
    return kFailed;
}

// A read-only destination is replaced as it is, never made writable
// first: another name of that file would stay writable. A link is copied
// as a link. An entry no copy can take (a pipe, a device) ends the step
// with `*special` set rather than with a question.
ZQStepEnd ZQTransferBody::CopyOne(const ZQFileItem& item, const ZQPath& source, const ZQPath& destination,
                                  plat::DWORD* error, plat::SpecialEntry* special)
{
    if (IsSameEntry(source, destination))
        return ZQStepEnd::kDone;
    const bool link = IsLink(item.GetAttributes());
    return m_slot.RunStep(m_wording.fileErrorCaption, [&] {
        if (link)
            return plat::CopyLink(source, destination, plat::FALSE) != plat::FALSE;
        return plat::CopyFileReplacing(source, destination, Progress(item)) || IsPassedOver(source, special);
    }, error);
}

// As CopyOne, for a move: a taken destination is exchanged through "~".
// What a move to another volume could not keep goes to `*lost`.
ZQStepEnd ZQTransferBody::MoveOne(const ZQFileItem& item, const ZQPath& source, const ZQPath& destination,
                                  plat::DWORD* error, plat::SpecialEntry* special, plat::DWORD* lost)
{
    return m_slot.RunStep(m_wording.fileErrorCaption, [&] {
        if (plat::MoveFileWithProgress(source, destination, Progress(item), lost))
            return true;
        if (!IsTaken(plat::GetLastError()))
            return IsPassedOver(source, special);
        if (IsDirectoryEntry(AttributesOf(destination)) || m_slot.IsCancelRequested())
            return false;
        return ExchangeMove(source, destination, Progress(item), lost);
    }, error);
}

// A link to a directory goes as the link itself, never as what it points
// at: moved, or copied with its own target text. A folder where a volume
// is mounted is neither.
int ZQTransferBody::DirectoryLink(const ZQPath& source, const ZQPath& destination, int index)
{
    if (EntryExists(destination))
        return Refused(kLinkRefused + source.GetText() + "\r\n");
    const bool done = m_wording.move ? plat::MoveFile(source, destination) != plat::FALSE
                                     : plat::CopyLink(source, destination, plat::TRUE) != plat::FALSE;
    if (!done)
        return Refused(kLinkRefused + source.GetText() + "\r\n");
    m_slot.Report(m_wording.verb);
    if (m_wording.move)
        FollowCursor(index);
    return kDone;
}

int ZQTransferBody::Directory(const ZQFileItem& item, const ZQPath& source, ZQPath destination, int index)
{
    if (LiesInside(m_destination, source))
        return Refused(m_wording.intoOwnSubtree);
    if (IsDirectoryEntry(AttributesOf(destination))) {
        const int answer = AnswerDirectoryClash(source, destination, item.GetNameText());
        if (answer != kDone)
            return answer;
    } else {
        m_slot.Report("同名ディレクトリなし");
    }
    const int result = TransferDirectory(item, source, destination);
    if (result == kDone && m_wording.move)
        FollowCursor(index);
    return result;
}

int ZQTransferBody::AnswerDirectoryClash(const ZQPath& source, ZQPath& destination, const std::string& name)
{
    m_dirQuestion.sourcePath = source;
    m_dirQuestion.destinationPath = destination;
    if (!m_dirQuestion.applyToAll && NameClashQuestion().AskSameDir(m_dirQuestion) != IDOK)
        return kCancelled;
    switch (m_dirQuestion.choice) {
    case 0:
        m_slot.Report(m_wording.merge);
        return kDone;
    case 1:
        m_slot.Report(m_wording.deleteFirst);
        return DeleteBeforeReplacing(m_slot, destination, source);
    case 2:
        if (m_dirQuestion.applyToAll) {
            std::string why;
            const int renamed = AutoRename(destination, m_slot.CancelPoll(), why);
            if (renamed != kDone) {
                m_slot.Report(why);
                return renamed;
            }
            m_slot.Report("自動リネーム → ");
        } else {
            ZQPath renamed;
            const int answer = AskNewName(m_destination, name, m_wording.dirRenameCaption, renamed);
            if (answer == kNewNameSkipped) {
                m_slot.Report("スキップ");
                return kSkipped;
            }
            if (answer != kNewNameChosen) {
                m_slot.Report("キャンセル");
                return kCancelled;
            }
            destination = renamed;
            m_slot.Report("リネーム → ");
        }
        m_slot.Report(destination.GetFileName());
        return kDone;
    default:
        m_slot.Report("スキップ");
        return kSkipped;
    }
}

// Copies or moves the whole tree. Entries that fail inside are asked about
// and counted by the walk; only a failure of the directory itself (its
// source cannot be listed, its copy not made) asks here, where Retry runs
// the walk again.
int ZQTransferBody::TransferDirectory(const ZQFileItem& item, const ZQPath& source, const ZQPath& destination)
{
    if (IsSameEntry(source, destination))
        return kDone;
    const double itemSize = static_cast<double>(item.GetSize());
    int walk = kDone;
    plat::DWORD error = 0;
    const ZQStepEnd end = m_slot.RunStep(m_wording.dirErrorCaption, [&] {
        ZQTreeCopier copier(m_slot, &m_fileQuestion, &m_dirQuestion, m_wording.move);
        copier.SetBytesHook([this, itemSize](std::uint64_t done) {
            SetPercent(static_cast<std::uint64_t>(std::min(static_cast<double>(done), itemSize)));
        });
        walk = m_wording.move ? copier.Move(source, destination) : copier.Copy(source, destination);
        if (walk != kFailed || copier.TopError() == 0)
            return true;
        plat::SetLastError(copier.TopError());
        return false;
    }, &error);
    if (walk == kCancelled || end == ZQStepEnd::kCancelled || m_slot.IsCancelRequested()) {
        // A copy cancelled inside the tree cancels the whole command.
        if (!m_wording.move)
            m_slot.RequestCancel();
        return kCancelled;
    }
    switch (end) {
    case ZQStepEnd::kDone:
        if (walk == kFailed)
            return kFailed;
        m_bytesDone += itemSize;
        return kDone;
    case ZQStepEnd::kIgnored:
        return Refused(ZQEngineSlot::FailureText(m_wording.verb, error));
    default:
        Refused(ZQEngineSlot::FailureText(m_wording.verb, error));
        return m_wording.dirAbortResult;
    }
}

}  // namespace zqoperations::detail
