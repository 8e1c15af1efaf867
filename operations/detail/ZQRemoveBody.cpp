#include "operations/detail/ZQRemoveBody.h"

#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQFileItem.h"
#include "filelist/ZQFileOperator.h"
#include "operations/ZQDeleteTree.h"
#include "operations/ZQLastErrorException.h"
#include "operations/ZQSystemErrorBox.h"
#include "operations/detail/ZQEntryChecks.h"
#include "platform/FileApi.h"
#include "platform/LastError.h"
#include "platform/TrashApi.h"

#include <algorithm>

namespace zqoperations::detail {

namespace {

constexpr int kCounted = 4;
constexpr int kCancel = 5;
constexpr int kSkip = 6;
constexpr int kFail = 7;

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
        return kFail;
    for (; index != count; index = m_source.NextTarget(index)) {
        if (m_slot.WaitWhilePausedThenCancelled())
            return kCancel;
        const ZQFileItem* item = m_source.ItemAt(index);
        if (!item)
            break;
        if (item->IsParentDir())
            continue;
        const int result = Item(*item);
        if (result == kCancel || result == kFail)
            return result;
        if (result == kCounted) {
            ++m_processed;
            FollowCursor(index);
        }
    }
    return m_result;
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

// 4 counted, 6 passed over, 5 or 7 to end the command.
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
    if (path.IsRoot() || path.IsServer()) {
        m_slot.Report(m_recycle ? "ルートディレクトリは削除できません" : "ルートディレクトリは削除できません\r\n");
        return kSkip;
    }
    if (!m_recycle && item.HasAttribute(plat::FILE_ATTRIBUTE_SYSTEM)) {
        m_slot.Report("システム属性のため削除しません:" + name + "\r\n");
        return kSkip;
    }
    const int fileAnswer = AskAboutFile(item);
    if (fileAnswer != kCounted)
        return fileAnswer;
    const bool link = IsDirectoryLink(item.GetAttributes());
    if (item.IsDirectory() && !link) {
        const int dirAnswer = AskAboutDirectory(item);
        if (dirAnswer != kCounted)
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
        if (answer != kCounted)
            return answer;
    }
    // A "no to all" skips every later item when deleting, only files when recycling.
    if (m_fileAnswer == kSkipAll && (!m_recycle || !item.IsDirectory()))
        return kSkip;
    return kCounted;
}

int ZQRemoveBody::AskAboutDirectory(const ZQFileItem& item)
{
    if (m_dirAnswer == kSkipAll)
        return kSkip;
    if (m_dirAnswer == kYesToAll)
        return kCounted;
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
        return kSkip;
    }
    if (answer.id == IDYES) {
        if (shift)
            sticky = kYesToAll;
        return kCounted;
    }
    return kCancel;
}

int ZQRemoveBody::RemoveLink(const ZQFileItem& item, const std::string& path)
{
    for (;;) {
        if (IsReadOnlyOrHidden(item))
            ClearAttributes(path);
        if (plat::RemoveDirectory(path))
            return kCounted;
        switch (AskAfterError("リンク削除")) {
        case ZQErrorChoice::kAbort:
            return kFail;
        case ZQErrorChoice::kRetry:
            continue;
        case ZQErrorChoice::kIgnore:
            return kCounted;
        }
    }
}

int ZQRemoveBody::RemoveFile(const ZQFileItem& item, const std::string& path)
{
    if (IsReadOnlyOrHidden(item))
        ClearAttributes(path);
    for (;;) {
        if (plat::DeleteFile(path))
            return kCounted;
        switch (AskAfterError("ファイル削除")) {
        case ZQErrorChoice::kAbort:
            return kFail;
        case ZQErrorChoice::kRetry:
            continue;
        case ZQErrorChoice::kIgnore:
            return kCounted;
        }
    }
}

int ZQRemoveBody::RemoveDirectory(const std::string& path, const std::string& name)
{
    for (;;) {
        try {
            if (DeleteTree(path, &m_source) == kCancel)
                m_result = kCancel;
            return kCounted;
        } catch (const ZQLastErrorException& failure) {
            plat::SetLastError(failure.GetCode());
        }
        switch (AskAfterError("ディレクトリ削除:" + name)) {
        case ZQErrorChoice::kAbort:
            return kFail;
        case ZQErrorChoice::kRetry:
            continue;
        case ZQErrorChoice::kIgnore:
            return kCounted;
        }
    }
}

int ZQRemoveBody::Recycle(const ZQFileItem& item, const std::string& path)
{
    if (plat::MoveToTrash(path))
        return kCounted;
    const std::string caption = std::string(item.IsDirectory() ? "ディレクトリ" : "ファイル") + "ごみ箱削除に失敗";
    ThreadMessageBox(item.GetNameText(), caption, MB_ICONERROR);
    return kFail;
}

}  // namespace zqoperations::detail
