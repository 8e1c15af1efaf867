/*
 * Renames the targets of a snapshot one at a time: Run walks the targets and hands each to
 * RenameItem, which shows the rename dialog again and again until Rename succeeds or the user
 * cancels. Rename checks the typed name with IsNewName, takes the directory lock through TakeLocks
 * on the first answer, then passes the two joined paths to RenameViaTempName. A cancel at any
 * target ends the whole command, and earlier renames stay.
 */
#include "operations/detail/ZQRenameBody.h"

#include "common/ZQFileUtil.h"
#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQFileItem.h"
#include "filelist/ZQFileOperator.h"
#include "filelist/ZQFileOperatorServices.h"
#include "operations/ZQCommandThread.h"
#include "operations/detail/ZQMarkPercent.h"
#include "platform/LastError.h"
#include "workers/ZQDirectoryLocks.h"

#include <string_view>

namespace zqoperations::detail {

namespace {

constexpr int kDone = 4;
constexpr int kCancelled = 5;
constexpr int kFailed = 7;

constexpr char kTitle[] = "名前変更";

}  // namespace

ZQRenameBody::ZQRenameBody(ZQFileOperator& source) : m_source(source), m_slot(&source)
{
    m_question.historyUsed = 1;
}

// Bytes are compared as unsigned, so only 0x00 to 0x1F count as control characters; bytes of 0x80
// and above, as in double-byte names, pass.
bool ZQRenameBody::IsNewName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos;
    });
}

int ZQRenameBody::Run()
{
    m_slot.SetRunning();
    const int count = m_source.GetCount();
    int index = m_source.FirstTarget();
    if (index == count)
        return kFailed;
    for (; index != count; index = m_source.NextTarget(index)) {
        const ZQFileItem* item = m_source.ItemAt(index);
        if (!item)
            break;
        if (item->IsParentDir())
            continue;
        // Checked before each target, after the parent entry is passed over; a cancel leaves the
        // targets renamed so far as they are.
        if (m_slot.WaitWhilePausedThenCancelled())
            return kCancelled;
        if (!RenameItem(*item))
            return kCancelled;
        // Counts finished renames only, and the next target's percent is taken from it: the third
        // target shows 2 of the marks done.
        ++m_processed;
    }
    return kDone;
}

bool ZQRenameBody::RenameItem(const ZQFileItem& item)
{
    const std::string& name = item.GetNameText();
    if (ZQCommandThread* slot = m_source.GetCommandThread())
        slot->SetTitle(kTitle);
    m_slot.ReportNewLine();
    m_slot.Report(name + "...");
    m_slot.SetPercent(MarkPercent(m_processed, m_source.GetMarkCount()));
    m_slot.SetCurrentItem(name);
    m_question.caption = kTitle;
    m_question.currentName = name;
    m_question.newName = name;
    // m_question.newName keeps what was typed, so after a failure the dialog opens again with that
    // text rather than the old name.
    for (;;) {
        if (NameClashQuestion().AskNewName(m_question) != IDOK)
            return false;
        const std::string typed = m_question.newName;
        if (Rename(name, typed))
            break;
        // Read straight after Rename, before the message box can change the last error; a refused
        // name sets ERROR_INVALID_NAME and so gets the second wording.
        const bool taken = plat::GetLastError() == plat::ERROR_ALREADY_EXISTS;
        ThreadMessageBox("\"" + typed + "\"" + (taken ? "は、すでに存在します" : "には、変更できませんでした"), kTitle,
                         MB_ICONEXCLAMATION);
    }
    // Captured by value, since the posted work runs later on the user-interface thread, when this
    // item's strings may be gone.
    PostToUiThread([folder = m_source.GetPath(), newName = m_question.newName] {
        FileOperatorServices().MoveCursorTo(folder, newName);
    });
    return true;
}

// A name that would reach into another folder (a separator, "..", a drive
// "c:") or that paths cannot carry is refused as a rename that failed.
bool ZQRenameBody::Rename(const std::string& name, const std::string& newName)
{
    if (!IsNewName(newName)) {
        // This makes RenameItem's message say that the name could not be given, not that it is
        // taken.
        plat::SetLastError(plat::ERROR_INVALID_NAME);
        return false;
    }
    // Taken before the same-name check, so even an unchanged name counts as the first answer, and
    // the lock is held from then on.
    TakeLocks();
    // The same name again leaves the file as it is.
    if (newName == name)
        return true;
    const std::string folder = m_source.GetRealPath().GetText();
    return RenameViaTempName(ZQPath::Join(folder, name), ZQPath::Join(folder, newName));
}

void ZQRenameBody::TakeLocks()
{
    if (!m_lockPending)
        return;
    // Cleared first, so a later call never asks for the lock again, even when this one throws out
    // of LockDirectories.
    m_lockPending = false;
    if (ZQCommandThread* slot = m_source.GetCommandThread())
        slot->LockDirectories(ZQDirectoryLocks::kWrite, ZQDirectoryLocks::kNone);
}


}  // namespace zqoperations::detail
