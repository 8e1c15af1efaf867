#include "operations/detail/ZQRemoveBody.h"

#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQFileItem.h"
#include "filelist/ZQFileOperator.h"
#include "operations/detail/ZQEntryChecks.h"
#include "operations/detail/ZQTreeDeleter.h"
#include "platform/FileApi.h"
#include "platform/LastError.h"
#include "platform/TrashApi.h"
#include "platform/VolumeMount.h"

#include <algorithm>

namespace zqoperations::detail {

namespace {

using enum ZQFileOperator::Result;

bool IsReadOnlyOrHidden(const ZQFileItem& item)
{
    return item.HasAttribute(plat::FILE_ATTRIBUTE_READONLY | plat::FILE_ATTRIBUTE_HIDDEN);
}

std::string KindWords(const ZQFileItem& item, bool withSystem)
{
    std::string words;
    if (item.HasAttribute(plat::FILE_ATTRIBUTE_READONLY))
        words += "読み取り専用 ";
    if (item.HasAttribute(plat::FILE_ATTRIBUTE_HIDDEN))
        words += "隠し ";
    if (withSystem && item.HasAttribute(plat::FILE_ATTRIBUTE_SYSTEM))
        words += "システム ";
    return words;
}

}  // namespace

ZQRemoveBody::ZQRemoveBody(ZQFileOperator& source, bool recycle)
    : m_source(source), m_slot(&source), m_recycle(recycle), m_cursorAtStart(source.GetCursor())
{
}

int ZQRemoveBody::Run()
{
    m_slot.SetRunning();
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
        if (item->IsParentDir())
            continue;
        const int itemResult = Item(*item);
        if (itemResult == kCancelled || itemResult == kFailed) {
            result = itemResult;
            break;
        }
        if (itemResult == kDone)
            FollowCursor(index);
    }
    return m_slot.GetFailureCount() > 0 ? m_slot.EndWithFailures(result) : result;
}

void ZQRemoveBody::SetPercent() const
{
    const int marks = m_source.GetMarkCount();
    if (marks <= 0) {
        m_slot.SetPercent(0);
        return;
    }
    m_slot.SetPercent(std::min(100, static_cast<int>(static_cast<float>(m_processed) / static_cast<float>(marks) * 100)));
}

// Every removed entry that stood above the cursor's entry moves the cursor
// one up. Compared with where the cursor stood at the start, since the
// snapshot keeps its items: against the moving cursor, the second of two
// removed entries right above it would be missed.
void ZQRemoveBody::FollowCursor(int index)
{
    if (index < m_cursorAtStart)
        m_source.SetCursor(std::max(m_source.GetCursor() - 1, 0));
}

// An item the command will not remove: its line says why, and it counts.
int ZQRemoveBody::Refused(const std::string& text)
{
    m_slot.ReportFailure(text);
    return kSkipped;
}

// 4 removed, 6 passed over (skipped, refused or failed), 5 or 7 to end the command.
int ZQRemoveBody::Item(const ZQFileItem& item)
{
    const std::string& name = item.GetNameText();
    SetPercent();
    m_slot.SetCurrentItem(name);
    const ZQPath path(m_source.GetRealPath(), name);
    if (m_recycle) {
        m_slot.ReportNewLine();
        m_slot.Report(name + "...");
    }
    if (path.IsRoot() || path.IsServer())
        return Refused(m_recycle ? "ルートディレクトリは削除できません" : "ルートディレクトリは削除できません\r\n");
    if (!m_recycle && item.HasAttribute(plat::FILE_ATTRIBUTE_SYSTEM))
        return Refused("システム属性のため削除しません:" + name + "\r\n");
    const int fileAnswer = AskAboutFile(item);
    if (fileAnswer != kDone)
        return fileAnswer;
    const bool link = IsDirectoryLink(item.GetAttributes());
    if (item.IsDirectory() && !link) {
        const int dirAnswer = AskAboutDirectory(item);
        if (dirAnswer != kDone)
            return dirAnswer;
    }
    if (m_recycle)
        return Recycle(item, path);
    if (link)
        return RemoveLink(item, path);
    if (item.IsDirectory())
        return RemoveDirectory(path, name);
    return RemoveFile(item, path);
}

int ZQRemoveBody::AskAboutFile(const ZQFileItem& item)
{
    const bool special = m_recycle ? item.HasAttribute(plat::FILE_ATTRIBUTE_READONLY | plat::FILE_ATTRIBUTE_HIDDEN |
                                                       plat::FILE_ATTRIBUTE_SYSTEM)
                                   : IsReadOnlyOrHidden(item);
    if (m_fileAnswer == kAsk && special) {
        const std::string text = item.GetNameText() + "は、" + KindWords(item, m_recycle) +
                                 "ファイルです。削除しますか？\n\n" +
                                 (m_recycle ? "（[Shift]キー＋ボタンで、他のファイルも同様に処理します）"
                                            : "（[Shift]を押しながらボタンを押すと、他のファイルも同様に処理します）");
        const int answer =
            Ask(text, m_recycle ? "削除(ごみ箱)の確認" : "削除の確認", MB_ICONEXCLAMATION, m_fileAnswer);
        if (answer != kDone)
            return answer;
    }
    // A "no to all" skips every later item when deleting, only files when recycling.
    if (m_fileAnswer == kSkipAll && (!m_recycle || !item.IsDirectory()))
        return kSkipped;
    return kDone;
}

int ZQRemoveBody::AskAboutDirectory(const ZQFileItem& item)
{
    if (m_dirAnswer == kSkipAll)
        return kSkipped;
    if (m_dirAnswer == kYesToAll)
        return kDone;
    const std::string& name = item.GetNameText();
    const std::string shown = m_recycle ? name : "\"" + name + "\"";
    const std::string text = shown + "はディレクトリです。削除してよろしいですか？\n\n" +
                             "（[Shift]＋ボタンで、他のディレクトリも同様に処理します）";
    return Ask(text, m_recycle ? "ディレクトリの削除(ごみ箱)" : "ディレクトリの削除", MB_ICONQUESTION, m_dirAnswer);
}

// [はい] 4, [いいえ] 6, anything else (Cancel, or a box that could not
// show) 5. Shift held at the click makes the answer stick.
int ZQRemoveBody::Ask(const std::string& text, const std::string& caption, unsigned int icon, int& sticky)
{
    const ZQUiService::BoxAnswer answer = ZQUi().MessageBox(text, caption, MB_YESNOCANCEL | icon);
    const bool shift = (answer.keys & MK_SHIFT) != 0;
    if (answer.id == IDNO) {
        if (shift)
            sticky = kSkipAll;
        return kSkipped;
    }
    if (answer.id == IDYES) {
        if (shift)
            sticky = kYesToAll;
        return kDone;
    }
    return kCancelled;
}

// What a removal step's end makes of the item; a failure passed by is
// reported and counted, and the item is handled for the percent.
int ZQRemoveBody::EndOfStep(ZQStepEnd end, plat::DWORD error, const std::string& name)
{
    switch (end) {
    case ZQStepEnd::kDone:
        ++m_processed;
        return kDone;
    case ZQStepEnd::kIgnored:
        ++m_processed;
        return Refused(ZQEngineSlot::FailureText("削除", error) + ":" + name + "\r\n");
    case ZQStepEnd::kCancelled:
        return kCancelled;
    case ZQStepEnd::kAborted:
        if (ZQEngineSlot::IsReported(end, error))
            Refused(ZQEngineSlot::FailureText("削除", error) + ":" + name + "\r\n");
        break;
    }
    return kFailed;
}

// Removes the link itself (or gives up on a mount point: rmdir never
// empties the volume mounted there).
int ZQRemoveBody::RemoveLink(const ZQFileItem& item, const std::string& path)
{
    plat::DWORD error = 0;
    const ZQStepEnd end = m_slot.RunStep("リンク削除", [&] {
        if (IsReadOnlyOrHidden(item))
            ClearAttributes(path);
        return plat::RemoveDirectory(path) != plat::FALSE;
    }, &error);
    return EndOfStep(end, error, item.GetNameText());
}

// The user has agreed to remove a read-only file: its name goes, and its
// mode stays as it is for any other name the file has.
int ZQRemoveBody::RemoveFile(const ZQFileItem& item, const std::string& path)
{
    plat::DWORD error = 0;
    const ZQStepEnd end =
        m_slot.RunStep("ファイル削除", [&] { return plat::RemoveFileName(path) != plat::FALSE; }, &error);
    return EndOfStep(end, error, item.GetNameText());
}

// Empties and removes the tree; entries that fail inside are asked about
// and counted by the deletion, and only a failure of the directory itself
// (it cannot be listed or removed) asks here, where Retry deletes again.
int ZQRemoveBody::RemoveDirectory(const std::string& path, const std::string& name)
{
    int deleted = kDone;
    plat::DWORD error = 0;
    const ZQStepEnd end = m_slot.RunStep("ディレクトリ削除:" + name, [&] {
        ZQTreeDeleter deleter(m_slot);
        deleted = deleter.Run(path);
        if (deleted != kFailed || deleter.TopError() == 0)
            return true;
        plat::SetLastError(deleter.TopError());
        return false;
    }, &error);
    if (deleted == kCancelled)
        return kCancelled;
    if (end == ZQStepEnd::kDone && deleted == kFailed)
        return kFailed;
    return EndOfStep(end, error, name);
}

int ZQRemoveBody::Recycle(const ZQFileItem& item, const std::string& path)
{
    // A volume mounted inside would go into the trash with the folder.
    if (item.IsDirectory() && !IsDirectoryLink(item.GetAttributes())) {
        const std::string mountPoint = plat::FindMountPointInside(path);
        if (!mountPoint.empty())
            return Refused("マウントポイントのため削除しません:" + mountPoint);
    }
    if (plat::MoveToTrash(path)) {
        ++m_processed;
        return kDone;
    }
    const plat::DWORD error = plat::GetLastError();
    m_slot.Report(ZQEngineSlot::FailureText("ごみ箱削除", error));
    const std::string caption = std::string(item.IsDirectory() ? "ディレクトリ" : "ファイル") + "ごみ箱削除に失敗";
    ThreadMessageBox(item.GetNameText(), caption, MB_ICONERROR);
    return kFailed;
}

}  // namespace zqoperations::detail
