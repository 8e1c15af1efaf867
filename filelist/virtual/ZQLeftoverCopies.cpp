#include "filelist/virtual/ZQLeftoverCopies.h"

#include "common/ZQFileUtil.h"
#include "common/ZQPath.h"
#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "filelist/virtual/ZQCopyRecord.h"
#include "filelist/virtual/ZQCopyUsers.h"
#include "filelist/virtual/ZQKeptChanges.h"
#include "platform/FileApi.h"
#include "platform/FindApi.h"
#include "platform/ProcessApi.h"
#include "platform/RewriteLeftovers.h"
#include "platform/ShellFolders.h"

#include <optional>

const char* const ZQLeftoverCopies::kCaption = "書庫の更新";

namespace {

std::optional<ZQCopyRecord> ReadRecord(const std::string& path)
{
    std::string text;
    if (!plat::ReadFileContents(path, &text))
        return std::nullopt;
    return ZQCopyRecord::Parse(text);
}

// The programs of `record` that still run, each with a handle to wait on.
std::vector<plat::PROCESS_INFORMATION> RunningUsers(const ZQCopyRecord& record)
{
    std::vector<plat::PROCESS_INFORMATION> running;
    for (const std::string& key : record.users) {
        const plat::DWORD id = plat::ProcessIdOfKey(key);
        const plat::HANDLE process = id != 0 ? plat::OpenProcess(id) : nullptr;
        if (process == nullptr)
            continue;
        // Looked at once the handle holds the process: the number cannot
        // pass to another one in between.
        if (plat::IsProcessRunning(key))
            running.push_back({process, id});
        else
            plat::CloseHandle(process);
    }
    return running;
}

// The copies of `record` in `folder` that changed since they were taken
// out (or put back), less those kept elsewhere already as they are.
std::vector<std::string> ChangedCopies(const ZQCopyRecord& record, const std::string& folder)
{
    std::vector<std::string> changed;
    for (const ZQCopyRecord::Copy& copy : record.copies) {
        const std::optional<ZQFileState> now = FileStateOf(ZQPath::Join(folder, copy.name));
        if (now && *now != copy.state && !(copy.saved != 0 && now->writeTime == copy.saved))
            changed.push_back(copy.name);
    }
    return changed;
}

// Looks at `record` again once the programs holding its copies have ended,
// and tells the user what was kept then.
class LeftoverInUse final : public ZQCopyUsers::Holder {
public:
    LeftoverInUse(std::string record, std::string archive, std::string folder)
        : m_record(std::move(record)), m_archive(std::move(archive)), m_folder(std::move(folder))
    {
    }

    void ProgramsEnded() override
    {
        const std::string text = ZQLeftoverCopies::Message(ZQLeftoverCopies::LookAgain(m_record));
        if (!text.empty())
            ThreadMessageBox(text, ZQLeftoverCopies::kCaption, MB_OK | MB_ICONWARNING);
    }
    // The record still names them: the next start looks again.
    void OutlivedBy(const std::vector<std::string>&) override {}
    std::vector<std::string> Describe() const override { return {m_archive}; }
    std::string KeptIn() const override { return m_folder; }

private:
    std::string m_record;
    std::string m_archive;
    std::string m_folder;
};

}  // namespace

std::vector<ZQLeftoverCopies::Kept> ZQLeftoverCopies::LookAtAll()
{
    const std::string temp = plat::GetTempPath();
    if (temp.empty())
        return {};
    std::vector<std::string> records;
    plat::WIN32_FIND_DATA data;
    const plat::HANDLE find = plat::FindFirstFile(temp + "ZQT*.copies", &data);
    if (find == plat::INVALID_HANDLE_VALUE)
        return {};
    do {
        if ((data.dwFileAttributes & plat::FILE_ATTRIBUTE_DIRECTORY) == 0)
            records.push_back(temp + data.cFileName);
    } while (plat::FindNextFile(find, &data));
    plat::FindClose(find);
    std::vector<Kept> kept;
    for (const std::string& record : records) {
        std::vector<Kept> one = LookAt(record);
        kept.insert(kept.end(), one.begin(), one.end());
    }
    return kept;
}

std::vector<ZQLeftoverCopies::Kept> ZQLeftoverCopies::LookAt(const std::string& record)
{
    return Look(record, false);
}

std::vector<ZQLeftoverCopies::Kept> ZQLeftoverCopies::LookAgain(const std::string& record)
{
    return Look(record, true);
}

std::vector<ZQLeftoverCopies::Kept> ZQLeftoverCopies::Look(const std::string& record, bool adopted)
{
    const std::string folder = ZQCopyRecord::FolderOf(record);
    const std::optional<ZQCopyRecord> read = ReadRecord(record);
    if (folder.empty() || !read)
        return {};
    // This instance's own copies are in use; another running instance's
    // likewise. Only a record this instance took over is its to look at.
    const bool mine = read->owner == plat::GetProcessKey(0);
    if (adopted ? !mine : plat::IsProcessRunning(read->owner))
        return {};
    // The instance is gone: so is a write of the archive it had begun, and
    // of the record itself.
    if (!read->writer.empty() && !plat::IsProcessRunning(read->writer) && !read->file.empty())
        plat::RemoveRewriteLeftovers(read->file, plat::ProcessIdOfKey(read->writer));
    plat::RemoveRewriteLeftovers(record, plat::ProcessIdOfKey(read->owner));
    if (std::vector<plat::PROCESS_INFORMATION> users = RunningUsers(*read); !users.empty()) {
        // This instance looks again once they have ended; another one
        // started meanwhile leaves the folder to it.
        ZQCopyRecord adopted = *read;
        adopted.owner = plat::GetProcessKey(0);
        adopted.writer.clear();
        if (plat::ReplaceFileContents(record, adopted.Format()))
            ZQCopyUsers::Hold(std::move(users), std::make_unique<LeftoverInUse>(record, read->archive, folder));
        else
            for (const plat::PROCESS_INFORMATION& user : users)
                plat::CloseHandle(user.hProcess);
        return {};
    }
    const std::vector<std::string> changed = ChangedCopies(*read, folder);
    std::vector<Kept> kept;
    if (!changed.empty()) {
        const std::string archive = read->archive.empty() ? read->file : read->archive;
        const ZQPath place = ZQKeptChanges::Copy(ZQPath(archive).GetFileName(), folder, changed);
        // Left where they are when they cannot be copied out: the next
        // start tries again.
        kept.push_back({archive, changed, place.IsEmpty() ? folder : place.GetText()});
        if (place.IsEmpty())
            return kept;
    }
    RemoveTreeQuietly(folder);
    plat::DeleteFile(record);
    return kept;
}

std::string ZQLeftoverCopies::Message(const std::vector<Kept>& kept)
{
    if (kept.empty())
        return {};
    std::string text = "前に終了した zq/y が書庫に戻せなかった変更を残していました。";
    for (const Kept& one : kept) {
        text += "\n\n書庫 " + one.archive + " の ";
        for (std::size_t i = 0; i < one.names.size(); ++i)
            text += (i == 0 ? "" : ", ") + one.names[i];
        text += "\n変更したファイルは次のフォルダにあります:\n" + one.place;
    }
    return text;
}
