#include "operations/detail/ZQSortWriteBody.h"

#include "common/ZQFileTime.h"
#include "common/ZQTempDir.h"
#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "common/text/ZQCaseFold.h"
#include "filelist/ZQFileItem.h"
#include "filelist/ZQFileOperator.h"
#include "operations/ZQCommandThread.h"
#include "platform/FileApi.h"
#include "platform/VolumeApi.h"
#include "workers/ZQDirectoryLocks.h"

#include <chrono>
#include <thread>

namespace zqoperations::detail {

namespace {

constexpr int kDone = 4;
constexpr int kCancel = 5;
constexpr int kFail = 7;
constexpr int kPlaceholders = 5;
constexpr std::chrono::milliseconds kLockRetry{500};

constexpr char kMaskQuestion[] = "ファイルマスクが*.*以外の時は、\n正しく書き込めない事があります。\n続けてよろしいですか？";
constexpr char kStackQuestion[] = "並べ換えスタック中のファイルを確定してもよろしいですか？";
constexpr char kSystemDirectory[] = "システムディレクトリ内では、書き込みできません";
constexpr char kProgramFilesQuestion[] =
    "このディレクトリ内でのソート書き込みはインストールされたアプリケーションを\n起動できなくしてしまう危険があります。\n\n続けますか？";
constexpr char kNoTempFolder[] = "FATに空きがないため中止します";
constexpr char kOrderNotKept[] = "このドライブは書き込んだ順に項目を並べないため、ソート書き込みはできません";

bool IsDosSystemFile(const std::string& name)
{
    for (const char* dos : {"MSDOS.SYS", "IO.SYS", "IBMBIO.COM", "IBMDOS.COM"})
        if (ZQCaseFold::Equal(name, dos))
            return true;
    return false;
}

/// The device a path lies on; false when it cannot be examined.
bool DeviceOf(const std::string& path, std::uint64_t& device)
{
    plat::FileIdentity identity;
    if (!plat::GetFileIdentity(path, &identity))
        return false;
    device = identity.device;
    return true;
}

}  // namespace

ZQSortWriteBody::ZQSortWriteBody(ZQFileOperator& source)
    : m_source(source), m_slot(source.GetCommandThread()), m_directory(source.GetRealPath())
{
}

int ZQSortWriteBody::Run()
{
    m_caption = m_slot ? m_slot->GetName() : std::string();
    m_total = 3 * (m_source.GetFileCount() + m_source.GetDirectoryCount());
    SetState(ZQCommandThread::kRunning);
    if (m_source.GetMask() != "*.*"
        && ThreadMessageBox(kMaskQuestion, m_caption, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return kCancel;
    if (m_source.GetStackCount() != 0) {
        if (ThreadMessageBox(kStackQuestion, m_caption, MB_OKCANCEL | MB_ICONQUESTION) == IDCANCEL)
            return kCancel;
        m_source.ConfirmStack();
    }
    Report(m_directory.GetText() + "\r\n");
    SetCurrentItem("");
    if (IsRefusedDirectory())
        return kFail;
    if (m_directory.IsSameDirText("C:\\Program Files")
        && ThreadMessageBox(kProgramFilesQuestion, m_caption, 0x113) != IDYES)
        return kCancel;
    if (!MakeTempFolder())
        return Refuse(kNoTempFolder);
    if (!LockTempFolder()) {
        plat::RemoveDirectory(m_temp);
        return kCancel;
    }
    ReservePlaceholders();
    MoveOut();
    SetCurrentItem("並べ換え中");
    MoveBack();
    plat::RemoveDirectory(m_temp);
    UnlockTempFolder();
    SetCurrentItem("タイムスタンプ修正中");
    RestoreTimes();
    if (m_strayed.empty())
        return kDone;
    // Nothing is lost: the entries wait in the temporary folder, which is
    // left in place, and the report says where.
    Report("元に戻せなかった項目は " + m_temp.GetText() + " に残っています\r\n");
    for (const std::string& name : m_strayed)
        Report("戻せません..." + name + "\r\n");
    return kFail;
}

int ZQSortWriteBody::Refuse(const std::string& text) const
{
    ThreadMessageBox(text, m_caption, MB_ICONERROR);
    Report(text);
    return kFail;
}

// The system directory itself (not its subdirectories), and any volume
// that does not keep the order entries were made in: there the moves would
// change nothing a user could see, and reporting them done would mislead.
bool ZQSortWriteBody::IsRefusedDirectory() const
{
    if (m_directory.IsSameDirText(ZQPath::SetSystemDir().GetText())) {
        Refuse(kSystemDirectory);
        return true;
    }
    if (plat::FileSystemFamily(m_directory.GetRoot()) != "FAT") {
        Refuse(kOrderNotKept);
        return true;
    }
    return false;
}

// The root of the directory's volume, so that the folder is not one of the
// entries being rearranged; the directory itself when the root cannot take
// it (or lies on another volume, where every move would become a copy).
bool ZQSortWriteBody::MakeTempFolder()
{
    std::uint64_t device = 0;
    if (!DeviceOf(m_directory, device))
        return false;
    const std::string root = m_directory.GetRoot();
    if (!m_directory.IsSameDirText(root) && MakeTempDirectory(root, "ZQY", m_temp)) {
        std::uint64_t tempDevice = 0;
        if (DeviceOf(m_temp, tempDevice) && tempDevice == device)
            return true;
        plat::RemoveDirectory(m_temp);
    }
    return MakeTempDirectory(m_directory, "ZQY", m_temp);
}

// Nobody else may work in the temporary folder or above it meanwhile. The
// wait rests between attempts and ends when the command is cancelled.
bool ZQSortWriteBody::LockTempFolder()
{
    SetState(ZQCommandThread::kWaitingForLocks);
    SetCurrentItem(m_temp.GetText());
    while (!ZQDirectoryLocks::Instance().Acquire(m_temp, ZQDirectoryLocks::kExclusive)) {
        if (m_slot && m_slot->IsCancelRequested())
            return false;
        std::this_thread::sleep_for(kLockRetry);
    }
    SetState(ZQCommandThread::kRunning);
    return true;
}

void ZQSortWriteBody::UnlockTempFolder()
{
    ZQDirectoryLocks::Instance().Release(m_temp, ZQDirectoryLocks::kExclusive);
}

// A few names made and removed again first, so that the directory has
// grown its room before the entries come back.
void ZQSortWriteBody::ReservePlaceholders() const
{
    std::vector<ZQPath> names;
    for (int i = 0; i < kPlaceholders; ++i) {
        ZQPath name;
        if (MakeTempFileName(m_directory, "QVX", "", name))
            names.push_back(name);
    }
    for (const ZQPath& name : names)
        plat::DeleteFile(name);
}

bool ZQSortWriteBody::StaysInPlace(const ZQFileItem& item) const
{
    const std::string& name = item.GetNameText();
    if (m_directory.IsRoot() && IsDosSystemFile(name)) {
        Report("並べ換えられません..." + name + "\r\n");
        return true;
    }
    if (item.HasAttribute(plat::FILE_ATTRIBUTE_SYSTEM)) {
        Report("システム属性は並べ換えません..." + name + "\r\n");
        return true;
    }
    return false;
}

void ZQSortWriteBody::MoveOut()
{
    for (int index = 0; index < m_source.GetCount(); ++index) {
        const ZQFileItem& item = *m_source.ItemAt(index);
        if (item.IsParentDir() || StaysInPlace(item))
            continue;
        const std::string& name = item.GetNameText();
        if (plat::MoveFile(ZQPath(m_directory, name), ZQPath(m_temp, name)))
            m_strayed.push_back(name);
        else
            Report("他で使用中..." + name + "\r\n");
        Step();
    }
}

// The entries come back in the listing's order, which is the order the
// volume keeps them in from now on. What is still out afterwards stays in
// the temporary folder.
void ZQSortWriteBody::MoveBack()
{
    std::vector<std::string> out;
    out.swap(m_strayed);
    std::size_t next = 0;
    for (int index = 0; index < m_source.GetCount(); ++index) {
        const ZQFileItem& item = *m_source.ItemAt(index);
        if (item.IsParentDir())
            continue;
        const std::string& name = item.GetNameText();
        const bool wasOut = next < out.size() && out[next] == name;
        if (wasOut)
            ++next;
        if (!plat::MoveFile(ZQPath(m_temp, name), ZQPath(m_directory, name)) && wasOut)
            m_strayed.push_back(name);
        Step();
    }
}

void ZQSortWriteBody::RestoreTimes()
{
    for (int index = 0; index < m_source.GetCount(); ++index) {
        const ZQFileItem& item = *m_source.ItemAt(index);
        if (!item.IsDirectory()) {
            const ZQPath path(m_directory, item.GetNameText());
            const plat::DWORD attributes = item.GetAttributes();
            if (attributes & plat::FILE_ATTRIBUTE_READONLY)
                plat::SetFileAttributes(path, plat::FILE_ATTRIBUTE_NORMAL);
            SetFileTimes(path, &item.GetCreationTime(), &item.GetAccessTime(), &item.GetWriteTime());
            if (attributes != plat::FILE_ATTRIBUTE_NORMAL)
                plat::SetFileAttributes(path, attributes);
        }
        Step();
    }
}

void ZQSortWriteBody::Step()
{
    if (m_slot) {
        const int percent = m_total == 0 ? 0 : static_cast<int>(static_cast<float>(m_done) / static_cast<float>(m_total) * 100.0f);
        m_slot->SetProgress(percent);
        m_slot->SetCurrentItem("");
    }
    ++m_done;
}

void ZQSortWriteBody::Report(const std::string& text) const
{
    if (m_slot)
        m_slot->GetReport().AppendText(text);
}

void ZQSortWriteBody::SetCurrentItem(const std::string& text) const
{
    if (m_slot)
        m_slot->SetCurrentItem(text);
}

void ZQSortWriteBody::SetState(int state) const
{
    if (m_slot)
        m_slot->SetState(state);
}

}  // namespace zqoperations::detail
