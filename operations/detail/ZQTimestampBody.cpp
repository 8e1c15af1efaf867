/*
 * Gives each target of a snapshot new creation, last-access and last-write times. Run walks the
 * targets and checks for pause and cancel before each one. Item reads the first file's times,
 * fills the dialog fields from them and asks through Ask only for the first file, or for every
 * file when a single file is marked. The answer stays in m_times and m_question, so later files
 * reuse it. SetTimes writes only the times the dialog left enabled. A read or write failure shows
 * a message and marks the run failed without stopping it, while a cancel ends it at once.
 */
#include "operations/detail/ZQTimestampBody.h"

#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQFileItem.h"
#include "filelist/ZQFileOperator.h"
#include "operations/detail/ZQMarkPercent.h"
#include "platform/FileApi.h"


namespace zqoperations::detail {

namespace {

constexpr int kDone = 4;
constexpr int kCancelled = 5;
constexpr int kFailed = 7;

using Q = ZQTimestampQuestion;

void FillFields(const ZQFileTime& time, int (&fields)[6])
{
    fields[Q::kYear] = time.GetYear();
    fields[Q::kMonth] = time.GetMonth();
    fields[Q::kDay] = time.GetDay();
    fields[Q::kHour] = time.GetHour();
    fields[Q::kMinute] = time.GetMinute();
    fields[Q::kSecond] = time.GetSecond();
}

// This is the inverse of FillFields. The six fields are taken as local time through SetLocal.
ZQFileTime FromFields(const int (&fields)[6])
{
    ZQFileTime time;
    time.SetLocal(fields[Q::kYear], fields[Q::kMonth], fields[Q::kDay], fields[Q::kHour], fields[Q::kMinute],
                  fields[Q::kSecond]);
    return time;
}

/// `time` with the lowest byte of `from`: a new creation time on NTFS keeps
/// the low byte of the old one.
ZQFileTime WithLowByteOf(const ZQFileTime& time, const ZQFileTime& from)
{
    plat::FILETIME value = time.GetFileTime();
    // Example: a low word of 0x12345678 in `time` and 0x000000AB in `from` gives 0x123456AB.
    value.dwLowDateTime = (value.dwLowDateTime & ~0xFFu) | (from.GetFileTime().dwLowDateTime & 0xFFu);
    return ZQFileTime(value);
}

int SayFailed(const std::string& name)
{
    // Returns kFailed so that a caller can show the message and return in one expression.
    ThreadMessageBox("タイムスタンプの取得に失敗しました", name, MB_ICONEXCLAMATION);
    return kFailed;
}

}  // namespace

ZQTimestampBody::ZQTimestampBody(ZQFileOperator& source) : m_source(source), m_slot(&source)
{
    for (ZQFileTime& time : m_times)
        time.SetDefault();
}

int ZQTimestampBody::Run()
{
    m_slot.SetRunning();
    m_ntfs = m_source.GetRealPath().IsNTFS();
    m_slot.Report(m_source.GetRealPath().GetText());
    const int count = m_source.GetCount();
    int index = m_source.FirstTarget();
    // When FirstTarget returns the count, there is no target, and that counts as a failure.
    if (index == count)
        return kFailed;
    bool failed = false;
    for (; index != count; index = m_source.NextTarget(index)) {
        const ZQFileItem* item = m_source.ItemAt(index);
        // A missing item ends the walk, and the result then reflects only the failures met so far.
        if (!item)
            break;
        if (item->IsParentDir())
            continue;
        if (m_slot.WaitWhilePausedThenCancelled())
            return kCancelled;
        const int result = Item(*item);
        if (result == kCancelled)
            return kCancelled;
        // A failed file does not stop the walk; only the final result records it.
        failed = failed || result == kFailed;
    }
    return failed ? kFailed : kDone;
}

int ZQTimestampBody::Item(const ZQFileItem& item)
{
    const std::string& name = item.GetNameText();
    m_slot.ReportNewLine();
    m_slot.Report(name + "...");
    // m_processed counts only files that got as far as setting times, so skipped directories and
    // failures do not advance the bar.
    m_slot.SetPercent(MarkPercent(m_processed, m_source.GetMarkCount()));
    m_slot.SetCurrentItem(name);
    if (item.IsDirectory()) {
        m_slot.Report("ディレクトリは変更できません\r\n");
        return kDone;
    }
    m_question.targetText = m_source.GetMarkCount() > 1 ? "マークしたファイルすべて" : name;
    const ZQPath path(m_source.GetRealPath().GetText(), name);
    // Times are read from disk only for the first file. Later files start from the answer already
    // held in m_times.
    if (m_first && !GetFileTimes(path, &m_times[Q::kCreation], &m_times[Q::kLastAccess], &m_times[Q::kLastWrite]))
        return SayFailed(name);
    for (int time = 0; time < 3; ++time)
        FillFields(m_times[time], m_question.fields[time]);
    if ((m_source.GetMarkCount() == 1 || m_first) && !Ask(item, path))
        return kCancelled;
    if (m_ntfs)
        m_times[Q::kCreation] = WithLowByteOf(m_times[Q::kCreation], item.GetCreationTime());
    ++m_processed;
    return SetTimes(item, path) ? kDone : SayFailed(name);
}

bool ZQTimestampBody::Ask(const ZQFileItem& item, const ZQPath& path)
{
    m_first = false;
    if (OptionQuestion().AskTimestamps(m_question) != IDOK) {
        // Reading the times may have moved the last access; it goes back.
        const ZQFileTime access = item.GetAccessTime();
        // Only the access time is passed; the null arguments leave the other two times untouched.
        SetFileTimes(path, nullptr, &access, nullptr);
        return false;
    }
    for (int time = 0; time < 3; ++time)
        m_times[time] = FromFields(m_question.fields[time]);
    return true;
}

bool ZQTimestampBody::SetTimes(const ZQFileItem& item, const ZQPath& path)
{
    // Only the read-only bit keeps the times from being written; a name
    // hidden by its leading dot could not lose its hidden bit anyway.
    const bool readOnly = item.HasAttribute(plat::FILE_ATTRIBUTE_READONLY);
    const plat::DWORD attributes = readOnly ? plat::GetFileAttributes(path) : plat::INVALID_FILE_ATTRIBUTES;
    // Attributes are read only for a read-only file. `writable` is true only when clearing the bit
    // succeeded, so the bit is restored only in that case.
    const bool writable = readOnly && attributes != plat::INVALID_FILE_ATTRIBUTES &&
                          plat::SetFileAttributes(path, attributes & ~plat::FILE_ATTRIBUTE_READONLY);
    // A null pointer keeps the current value of a time the dialog left disabled.
    const bool set = SetFileTimes(path, m_question.enabled[Q::kCreation] ? &m_times[Q::kCreation] : nullptr,
                                  m_question.enabled[Q::kLastAccess] ? &m_times[Q::kLastAccess] : nullptr,
                                  m_question.enabled[Q::kLastWrite] ? &m_times[Q::kLastWrite] : nullptr);
    if (writable)
        plat::SetFileAttributes(path, attributes);
    return set;
}


}  // namespace zqoperations::detail
