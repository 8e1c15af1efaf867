#include "operations/detail/ZQTransferBody.h"

#include "common/ZQFileUtil.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQFileItem.h"
#include "filelist/ZQFileOperator.h"
#include "operations/ZQCopyTree.h"
#include "operations/ZQDeleteTree.h"
#include "operations/ZQLastErrorException.h"
#include "operations/ZQNameClash.h"
#include "operations/ZQSystemErrorBox.h"
#include "operations/detail/ZQEntryChecks.h"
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

constexpr int kGoOn = 4;
constexpr int kCancel = 5;
constexpr int kSkip = 6;
constexpr int kFail = 7;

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
                              kCancel};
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
                              kFail};

const std::string kLinkRefused = "ジャンクションまたはシンボリックリンク:";

// Moves `destination` aside to a free name ending in "~", moves `source`
// into its place and deletes the old file; on failure the old file comes
// back. An existing "~" file is never replaced.
bool ExchangeMove(const ZQPath& source, const ZQPath& destination)
{
    ZQPath aside(destination.GetText() + "~");
    if (EntryExists(aside) && !MakeUniqueFileName(ZQPath(aside), aside))
        return false;
    if (!plat::MoveFile(destination, aside))
        return false;
    if (plat::MoveFile(source, destination)) {
        if (!plat::DeleteFile(aside)) {
            ClearAttributes(aside);
            plat::DeleteFile(aside);
        }
        return true;
    }
    const plat::DWORD error = plat::GetLastError();
    plat::MoveFile(aside, destination);
    plat::SetLastError(error);
    return false;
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
        return kFail;
    for (; index != count; index = m_source.NextTarget(index)) {
        if (m_slot.WaitWhilePausedThenCancelled())
            return kCancel;
        const ZQFileItem* item = m_source.ItemAt(index);
        if (!item)
            break;
        const int result = Item(*item, index);
        if (result == kCancel || result == kFail)
            return result;
    }
    return kGoOn;
}

void ZQTransferBody::SetPercent() const
{
    // Without marks the command has one target and no total to measure by.
    if (!m_hasMarks) {
        m_slot.SetPercent(0);
        return;
    }
    m_slot.SetPercent(static_cast<int>(std::min(100.0, std::trunc(m_bytesDone / m_total * 100.0))));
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

int ZQTransferBody::Item(const ZQFileItem& item, int index)
{
    const std::string& name = item.GetNameText();
    m_slot.ReportNewLine();
    m_slot.Report(name + "...");
    SetPercent();
    m_slot.SetCurrentItem(name + m_wording.arrow + m_destination.GetText());
    const ZQPath source(m_source.GetRealPath(), name);
    const ZQPath destination(m_destination, source.GetFileName());
    if (m_wording.move && item.HasAttribute(plat::FILE_ATTRIBUTE_SYSTEM)) {
        m_slot.Report("システム属性は移動しません");
        return kSkip;
    }
    if (source.IsRoot() || source.IsServer()) {
        m_slot.Report(m_wording.rootRefused);
        return kSkip;
    }
    if (!item.IsDirectory())
        return File(item, source, destination, index);
    if (IsDirectoryLink(item.GetAttributes())) {
        if (m_wording.move)
            return DirectoryLink(source, destination, index);
        m_slot.Report(kLinkRefused + source.GetText() + "\r\n");
        return kSkip;
    }
    if (item.IsParentDir())
        return kSkip;
    return Directory(source, destination, name, index);
}

int ZQTransferBody::File(const ZQFileItem& item, const ZQPath& source, ZQPath destination, int index)
{
    const int clash = ResolveNameClash(source, m_fileQuestion, m_wording.verb, destination, m_slot.GetReport());
    if (clash != kGoOn)
        return clash;
    int result = kGoOn;
    const bool done = m_wording.move ? MoveOne(source, destination, result) : CopyOne(source, destination, result);
    if (result != kGoOn)
        return result;
    if (done)
        m_bytesDone += static_cast<double>(item.GetSize());
    if (m_wording.move)
        FollowCursor(index);
    return kGoOn;
}

// True once the file was copied (or is its own destination); false when the
// user ignored the failure. `result` becomes 7 on Abort.
bool ZQTransferBody::CopyOne(const ZQPath& source, const ZQPath& destination, int& result)
{
    if (IsSameEntry(source, destination))
        return true;
    const plat::DWORD existing = AttributesOf(destination);
    if (existing != plat::INVALID_FILE_ATTRIBUTES && (existing & plat::FILE_ATTRIBUTE_READONLY))
        ClearAttributes(destination);
    for (;;) {
        if (plat::CopyFile(source, destination, plat::FALSE))
            return true;
        switch (AskAfterError(m_wording.fileErrorCaption)) {
        case ZQErrorChoice::kAbort:
            result = kFail;
            return false;
        case ZQErrorChoice::kIgnore:
            return false;
        case ZQErrorChoice::kRetry:
            break;
        }
    }
}

// As CopyOne, for a move: a taken destination is exchanged through "~".
bool ZQTransferBody::MoveOne(const ZQPath& source, const ZQPath& destination, int& result)
{
    if (IsSameEntry(source, destination))
        return true;
    for (;;) {
        if (plat::MoveFile(source, destination))
            return true;
        const plat::DWORD error = plat::GetLastError();
        const bool taken = error == plat::ERROR_FILE_EXISTS || error == plat::ERROR_ALREADY_EXISTS;
        if (taken && !IsDirectoryEntry(AttributesOf(destination)) && ExchangeMove(source, destination))
            return true;
        switch (AskAfterError(m_wording.fileErrorCaption)) {
        case ZQErrorChoice::kAbort:
            result = kFail;
            return false;
        case ZQErrorChoice::kIgnore:
            return false;
        case ZQErrorChoice::kRetry:
            break;
        }
    }
}

// A link to a directory moves as the link itself, never as what it points at.
int ZQTransferBody::DirectoryLink(const ZQPath& source, const ZQPath& destination, int index)
{
    if (EntryExists(destination) || !plat::MoveFile(source, destination)) {
        m_slot.Report(kLinkRefused + source.GetText() + "\r\n");
        return kSkip;
    }
    m_slot.Report(m_wording.verb);
    FollowCursor(index);
    return kGoOn;
}

int ZQTransferBody::Directory(const ZQPath& source, ZQPath destination, const std::string& name, int index)
{
    if (LiesInside(m_destination, source)) {
        m_slot.Report(m_wording.intoOwnSubtree);
        return kSkip;
    }
    if (IsDirectoryEntry(AttributesOf(destination))) {
        const int answer = AnswerDirectoryClash(source, destination, name);
        if (answer != kGoOn)
            return answer;
    } else {
        m_slot.Report("同名ディレクトリなし");
    }
    const int result = TransferDirectory(source, destination);
    if (result == kGoOn && m_wording.move)
        FollowCursor(index);
    return result;
}

int ZQTransferBody::AnswerDirectoryClash(const ZQPath& source, ZQPath& destination, const std::string& name)
{
    m_dirQuestion.sourcePath = source;
    m_dirQuestion.destinationPath = destination;
    if (!m_dirQuestion.applyToAll && NameClashQuestion().AskSameDir(m_dirQuestion) != IDOK)
        return kCancel;
    switch (m_dirQuestion.choice) {
    case 0:
        m_slot.Report(m_wording.merge);
        return kGoOn;
    case 1:
        if (!LiesInside(destination, source) && !LiesInside(source, destination)) {
            try {
                DeleteTree(destination, &m_source);
            } catch (const ZQLastErrorException&) {
                // What could not be deleted is merged into.
            }
        }
        m_slot.Report(m_wording.deleteFirst);
        return kGoOn;
    case 2:
        if (m_dirQuestion.applyToAll) {
            ZQPath unique;
            if (!MakeUniqueFileName(destination, unique)) {
                m_slot.Report("これ以上自動で名前を付けられません");
                return kFail;
            }
            destination = unique;
            m_slot.Report("自動リネーム → ");
        } else {
            ZQPath renamed;
            const int answer = AskNewName(m_destination, name, m_wording.dirRenameCaption, renamed);
            if (answer == 7) {
                m_slot.Report("スキップ");
                return kSkip;
            }
            if (answer != 6) {
                m_slot.Report("キャンセル");
                return kCancel;
            }
            destination = renamed;
            m_slot.Report("リネーム → ");
        }
        m_slot.Report(destination.GetFileName());
        return kGoOn;
    default:
        m_slot.Report("スキップ");
        return kSkip;
    }
}

// Copies or moves the whole tree, asking after a failure; 4 to go on with
// the next target (also after Ignore), 5 or 7 to end the command.
int ZQTransferBody::TransferDirectory(const ZQPath& source, const ZQPath& destination)
{
    for (;;) {
        int result = kGoOn;
        if (!IsSameEntry(source, destination)) {
            result = m_wording.move
                         ? MoveTree(&m_fileQuestion, &m_dirQuestion, source, destination, &m_source)
                         : CopyTree(&m_fileQuestion, &m_dirQuestion, source, destination, &m_source);
        }
        if (result == kCancel) {
            // A copy cancelled inside the tree cancels the whole command.
            if (!m_wording.move)
                m_slot.RequestCancel();
            return kCancel;
        }
        if (m_slot.IsCancelRequested())
            return kCancel;
        if (result == kGoOn)
            return kGoOn;
        switch (AskAfterError(m_wording.dirErrorCaption)) {
        case ZQErrorChoice::kAbort:
            return m_wording.dirAbortResult;
        case ZQErrorChoice::kIgnore:
            return kGoOn;
        case ZQErrorChoice::kRetry:
            break;
        }
    }
}

}  // namespace zqoperations::detail
