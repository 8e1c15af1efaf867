#include "filelist/virtual/ZQLZH_Files.h"

#include "archiverwrap/ZQUnlha32.h"
#include "common/ZQFileUtil.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQArchiverCall.h"
#include "filelist/ZQFileOperatorBodies.h"
#include "filelist/virtual/detail/ZQMemberNames.h"
#include "platform/ConfinedFolder.h"
#include "platform/FileApi.h"
#include "platform/LastError.h"
#include "platform/VolumeApi.h"
#include "workers/ZQCommandReport.h"
#include "workers/ZQCommandSlot.h"

#include <algorithm>
#include <cstring>
#include <mutex>

using zqarchive::detail::IsInside;

namespace {

constexpr int kRunning = 3;
// Putting changes back into an archive that must be there: an archive that
// has gone is never made anew with only the changed members in it.
constexpr const char* kPutBackLine = "a -a1d1x1 -n -gm1 -jn1 ";

// A NUL-terminated text field of a library record; empty when the field
// holds no NUL (it was not the library's to fill that way).
template <std::size_t kSize>
std::string Field(const char (&field)[kSize])
{
    const void* end = std::memchr(field, '\0', kSize);
    return end == nullptr ? std::string() : std::string(field);
}

// Writes `text` into a record's field; false, leaving the field as it was,
// when it does not fit with its NUL.
bool PutField(char* field, std::size_t size, const std::string& text)
{
    if (text.size() + 1 > size)
        return false;
    std::memcpy(field, text.c_str(), text.size() + 1);
    return true;
}

// Makes the folders from `top` down to `folder` (inside it, or itself) as
// extraction makes them: a link on the way is never followed
// (ERROR_CANT_RESOLVE_FILENAME), so nothing lands outside `top`.
bool MakeFoldersInside(const ZQPath& top, const ZQPath& folder)
{
    const auto hostOf = [](const ZQPath& path) {
        std::string host = plat::ToHost(path.GetText());
        while (host.size() > 1 && host.back() == '/')
            host.pop_back();
        return host;
    };
    const std::string topHost = hostOf(top);
    const std::string host = hostOf(folder);
    plat::ConfinedFolder confined(top.GetText());
    if (!confined.IsOpen()) {
        plat::SetLastError(confined.GetOpenError());
        return false;
    }
    if (host == topHost)
        return true;
    plat::NameComponents levels;
    const std::string inside = topHost == "/" ? topHost : topHost + '/';
    if (topHost.empty() || !host.starts_with(inside)) {
        plat::SetLastError(plat::ERROR_ACCESS_DENIED);
        return false;
    }
    for (std::size_t at = inside.size(); at <= host.size();) {
        const std::size_t slash = std::min(host.find('/', at), host.size());
        levels.push_back(host.substr(at, slash - at));
        at = slash + 1;
    }
    return confined.CreateFolders(levels) != plat::FALSE;
}

// By value: the record is packed, and its times are not aligned.
ZQFileTime TimeOf(ArchiverFileTime time)
{
    return ZQFileTime(plat::FILETIME{time.lowDateTime, time.highDateTime});
}

}  // namespace

std::unique_ptr<ZQFileList> ZQLZH_Files::Clone() const
{
    return CloneAs<ZQLZH_Files>();
}

std::unique_ptr<ZQFileOperator> ZQLZH_Files::NewEmpty() const
{
    return std::make_unique<ZQLZH_Files>();
}

std::uint32_t ZQLZH_Files::GetCapabilities() const
{
    return kCopyFrom | kCopyInto | kMoveFrom | kDelete | kRename | kArchive | kRepackable;
}

int ZQLZH_Files::CopyTargets(const ZQFileOperator& destination)
{
    if (FirstTarget() == GetCount())
        return kFailed;
    SetCommandState(kRunning);
    m_asking = Asking::kClashes;
    m_failures = 0;
    // The user's own changes go out as they are, as a paste of them does;
    // the archive gives the rest.
    const std::vector<std::string> changed = ChangedTargets();
    int extracted = kDone;
    if (changed.empty()) {
        extracted = ExtractItems(destination.GetRealPath(), "");
    } else {
        const std::vector<std::string> rest = TargetsWithout(changed);
        if (!rest.empty())
            extracted = Extract(destination.GetRealPath(), rest, "", nullptr);
        for (const std::string& name : changed) {
            const ZQCommandSlot* slot = GetCommandSlot();
            if (extracted == kCancelled || (slot != nullptr && slot->IsCancelRequested()))
                break;
            CopyChangedCopy(name, destination.GetRealPath());
        }
    }
    m_asking = Asking::kNothing;
    return m_failures > 0 && extracted != kCancelled ? kFailed : extracted;
}

std::vector<std::string> ZQLZH_Files::ChangedTargets()
{
    const std::vector<std::string> changed = ChangedMembers();
    const std::vector<std::string> targets = TargetMembers();
    std::vector<std::string> chosen;
    for (const std::string& name : changed) {
        if (std::any_of(targets.begin(), targets.end(),
                        [&name](const std::string& target) { return name == target || IsInside(name, target); }))
            chosen.push_back(name);
    }
    return chosen;
}

std::vector<std::string> ZQLZH_Files::TargetsWithout(const std::vector<std::string>& changed)
{
    // A folder holding a changed copy is named member by member, without it.
    const std::shared_ptr<const ZQMemberListing> members = ListMembers();
    std::vector<std::string> names;
    for (const std::string& target : TargetMembers()) {
        const bool holds = std::any_of(changed.begin(), changed.end(),
                                       [&target](const std::string& name) { return IsInside(name, target); });
        if (!holds) {
            if (std::find(changed.begin(), changed.end(), target) == changed.end())
                names.push_back(target);
            continue;
        }
        if (!members)
            continue;
        // Files one by one; a folder member only when empty, since one
        // named brings what is in it.
        const std::string folder = target + "\\";
        for (auto it = members->lower_bound(folder); it != members->end() && it->first.starts_with(folder); ++it) {
            const std::string inner = it->first + "\\";
            const auto inside = members->lower_bound(inner);
            const bool empty = inside == members->end() || !inside->first.starts_with(inner);
            if ((it->second.directory && empty) ||
                (!it->second.directory && std::find(changed.begin(), changed.end(), it->first) == changed.end()))
                names.push_back(it->first);
        }
    }
    return names;
}

void ZQLZH_Files::CopyChangedCopy(const std::string& name, const ZQPath& destination)
{
    // Asked about as a member taken out is, with the copy's own times and size.
    const ZQPath copy(ZQPath::Join(GetRealPath(), name));
    plat::WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!plat::GetFileAttributesEx(copy, &data)) {
        Report(name + " ... " + plat::FormatMessage(plat::GetLastError()) + "\r\n");
        ++m_failures;
        return;
    }
    ArchiverEnumMemberInfo info{};
    info.recordSize = sizeof info;
    info.stage = kArchiverEnumExtract;
    info.originalSize = data.nFileSizeHigh != 0 ? 0xFFFFFFFFu : data.nFileSizeLow;
    info.creationTime = {data.ftCreationTime.dwLowDateTime, data.ftCreationTime.dwHighDateTime};
    info.accessTime = {data.ftLastAccessTime.dwLowDateTime, data.ftLastAccessTime.dwHighDateTime};
    info.writeTime = {data.ftLastWriteTime.dwLowDateTime, data.ftLastWriteTime.dwHighDateTime};
    std::string member = name;
    std::replace(member.begin(), member.end(), '\\', '/');
    if (!PutField(info.memberName, sizeof info.memberName, member) ||
        !PutField(info.destination, sizeof info.destination, ZQPath::Join(destination, name))) {
        Report(name + " ... 名前が長すぎるため処理せず\r\n");
        ++m_failures;
        return;
    }
    if (AskAboutMember(info) == 0)
        return;
    const ZQPath target(Field(info.destination));
    if (!MakeFoldersInside(destination, target.GetParent()) || !plat::CopyFile(copy, target, plat::FALSE)) {
        Report(target.GetText() + " ... " + plat::FormatMessage(plat::GetLastError()) + "\r\n");
        ++m_failures;
    }
}

int ZQLZH_Files::MoveTargets(const ZQFileOperator& destination)
{
    return CopyTargets(destination);
}

int ZQLZH_Files::DeleteTargets()
{
    if (FirstTarget() == GetCount())
        return kFailed;
    const int answer = ConfirmDeleteMarked("書庫内ファイルの削除確認");
    if (answer == IDCANCEL || answer == IDNO)
        return kCancelled;
    SetCommandState(kRunning);
    const std::vector<std::string> members = TargetMembers();
    // The library deletes every member of a name: the report says how many.
    if (const std::shared_ptr<const ZQMemberListing> listed = ListMembers()) {
        for (const auto& [name, holders] : SharedNames(*listed, members))
            Report(name + " ... 書庫に同じ名前のファイルが " + std::to_string(holders) + " 個あり、すべて削除します\r\n");
    }
    bool deleted = false;
    {
        // Never while another object of the archive puts changes back.
        const std::lock_guard<std::mutex> hold(GetExtractionFolder()->RepackLock());
        const WritingArchive writing(*this);
        deleted = EnsureArchiver() && RunCommandLine("d -jf0 ", ZQPath(), CommandNames(members));
    }
    DropCopiesOfDeleted(members);
    NoteOwnWrite();
    return deleted ? kDone : kFailed;
}

int ZQLZH_Files::RenameTargets()
{
    if (FirstTarget() == GetCount())
        return kFailed;
    SetCommandState(kRunning);
    m_asking = Asking::kNewNames;
    m_failures = 0;
    m_lastResult = kArchiverOk;
    // Which of several members of one name would be meant cannot be told
    // (a folder takes all of them along).
    std::vector<std::string> targets = TargetMembers();
    if (const std::shared_ptr<const ZQMemberListing> listed = ListMembers()) {
        for (const auto& [name, holders] : SharedNames(*listed, targets)) {
            if (std::erase(targets, name) == 0)
                continue;
            Report(name + " ... 書庫に同じ名前のファイルが " + std::to_string(holders) + " 個あるため変更しません\r\n");
            ++m_failures;
        }
    }
    bool renamed = false;
    if (!targets.empty()) {
        const std::lock_guard<std::mutex> hold(GetExtractionFolder()->RepackLock());
        const WritingArchive writing(*this);
        renamed = EnsureArchiver() && RunCommandLine("n -jf0 ", ZQPath(), CommandNames(targets));
    }
    m_asking = Asking::kNothing;
    NoteOwnWrite();
    // Escape in the name box ends the command as cancelled, not failed.
    if (m_lastResult == kArchiverErrorCancelled)
        return kCancelled;
    return renamed && m_failures == 0 ? kDone : kFailed;
}

int ZQLZH_Files::DropFiles(const std::vector<std::string>& paths, plat::DWORD effect)
{
    return TakeIn(paths, effect);
}

int ZQLZH_Files::PasteFiles(const std::vector<std::string>& paths, const ZQPath&, plat::DWORD effect)
{
    return TakeIn(paths, effect);
}

int ZQLZH_Files::TakeIn(const std::vector<std::string>& paths, plat::DWORD effect)
{
    // The archive holds no links: a shortcut would be made nowhere.
    if (effect == 0 || effect == kDropEffectLink)
        return kFailed;
    SetCommandState(kRunning);
    // The user's changes go back first, so that a member pasted onto is
    // asked about as the user left it.
    const bool putBack = UpdateArchive();
    SetModified(true);
    int added = kFailed;
    {
        const WritingArchive writing(*this);
        added = FileOperatorBodies().AddPathListToArchive(AddRequest(), effect, paths, *this);
    }
    NoteOwnWrite();
    return putBack || added == kCancelled ? added : kFailed;
}

int ZQLZH_Files::AddFilesFrom(ZQFileOperator& source)
{
    // As for a paste: a member copied onto is asked about as the user left it.
    const bool putBack = UpdateArchive();
    int added = kFailed;
    {
        const WritingArchive writing(*this);
        added = source.CompressMarked(AddRequest());
    }
    NoteOwnWrite();
    return putBack || added == kCancelled ? added : kFailed;
}

ZQArchiveRequest ZQLZH_Files::AddRequest() const
{
    ZQArchiveRequest request{GetArchivePath(), true, 5, false, true};
    request.writeLock = &GetExtractionFolder()->RepackLock();
    return request;
}

bool ZQLZH_Files::UpdateArchive()
{
    FollowOwnRename();
    std::lock_guard<std::mutex> hold(GetExtractionFolder()->RepackLock());
    const std::vector<std::string> changed = ChangedMembers();
    return changed.empty() || AddFromExtractionFolder(changed);
}

bool ZQLZH_Files::AddFromExtractionFolder(const std::vector<std::string>& names)
{
    bool added = false;
    {
        const WritingArchive writing(*this);
        added = EnsureArchiver() && RunCommandLine(kPutBackLine, GetRealPath(), names);
    }
    // The copies are the members now: changed from here on, they are the user's changes again.
    if (added)
        NotePutBack(names);
    NoteOwnWrite();
    return added;
}

ZQArchiverAccess::Library ZQLZH_Files::GetLibrary() const
{
    return ZQArchiverAccess::kUnlha32;
}

std::string ZQLZH_Files::GetExtractOptions() const
{
    return "x -jf1 -gm1 -y1 -jsb1 -n -gm1 ";
}

std::uint32_t ZQLZH_Files::GetListMode() const
{
    return 0x08800202;
}

char ZQLZH_Files::GetListSeparator() const
{
    return '\\';
}

int ZQLZH_Files::RunLibrary(const std::string& line)
{
    ZQArchiver& archiver = *GetArchiver();
    WaitWhileArchiverRuns(archiver);
    auto* unlha = dynamic_cast<ZQUnlha32*>(&archiver);
    if (unlha != nullptr && m_asking == Asking::kClashes)
        unlha->SetEnumMembersProc(&OnMember);
    if (unlha != nullptr && m_asking == Asking::kNewNames)
        unlha->SetRenameProc(&OnRename);
    int result = kArchiverOk;
    {
        ZQArchiverCall call(archiver, ZQArchiverFamily::kLzh, this);
        result = call.Run(nullptr, line);
    }
    m_lastResult = result;
    if (unlha != nullptr && m_asking == Asking::kClashes)
        unlha->ClearEnumMembersProc();
    if (unlha != nullptr && m_asking == Asking::kNewNames)
        unlha->SetRenameProc(nullptr);
    ReportOutput();
    return result;
}

std::int32_t ZQLZH_Files::OnMember(ArchiverEnumMemberInfo* info)
{
    auto* folder = dynamic_cast<ZQLZH_Files*>(CurrentArchive(ZQArchiverFamily::kLzh));
    if (folder == nullptr || info == nullptr)
        return 1;
    return folder->AskAboutMember(*info);
}

std::int32_t ZQLZH_Files::OnRename(ArchiverWindow, const char* oldName, char* newName, std::uint32_t size)
{
    auto* folder = dynamic_cast<ZQLZH_Files*>(CurrentArchive(ZQArchiverFamily::kLzh));
    if (folder == nullptr || oldName == nullptr || newName == nullptr)
        return 0;
    ZQRenameQuestion question;
    question.currentName = oldName;
    std::replace(question.currentName.begin(), question.currentName.end(), '/', '\\');
    question.newName = question.currentName;
    if (NameClashQuestion().AskNewName(question) != IDOK)
        return -1;
    if (question.newName == question.currentName)
        return 0;
    if (!PutField(newName, size, question.newName)) {
        folder->Report(question.currentName + " ... 名前が長すぎるため変更しません\r\n");
        ++folder->m_failures;
        return 0;
    }
    folder->NoteRename(oldName, question.newName);
    return 1;
}

std::int32_t ZQLZH_Files::AskAboutMember(ArchiverEnumMemberInfo& info)
{
    if (info.stage != kArchiverEnumExtract)
        return 1;
    std::string destination = Field(info.destination);
    std::replace(destination.begin(), destination.end(), '/', '\\');
    const std::string member = Field(info.memberName);
    Report(member);
    // Exactly this name: a file whose name differs only in case is another file.
    if (plat::GetFileAttributes(destination) == plat::INVALID_FILE_ATTRIBUTES) {
        Report("\r\n");
        return 1;
    }
    Report("...");
    m_question.sourcePath = member;
    m_question.destinationPath = destination;
    m_question.sourceTimesGiven = true;
    m_question.sourceCreation = TimeOf(info.creationTime);
    m_question.sourceLastAccess = TimeOf(info.accessTime);
    m_question.sourceLastWrite = TimeOf(info.writeTime);
    m_question.sourceSize = info.originalSize;
    if (NameClashQuestion().AskSameFile(m_question) != IDOK) {
        Report("全て取り消し\r\n");
        CancelCommand();
        return 0;
    }
    return ApplyChoice(info, destination);
}

std::int32_t ZQLZH_Files::ApplyChoice(ArchiverEnumMemberInfo& info, const std::string& destination)
{
    const ZQPath existing(destination);
    switch (m_question.choice) {
    case 0:
        if (GetFileLastWriteTime(destination) < TimeOf(info.writeTime)) {
            Report("新しいため上書き\r\n");
            return 1;
        }
        Report("同じ日時または古いため処理せず\r\n");
        return 0;
    case 1:
        Report("無条件に上書き\r\n");
        return 1;
    case 2:
        if (m_question.applyToAll != 0) {
            ZQPath unique;
            if (!MakeUniqueFileName(existing, unique)) {
                Report("これ以上自動で名前を付けられません\r\n");
                ++m_failures;
                return 0;
            }
            return RenameTo(info, unique, unique.GetFileName(), "自動リネーム → ");
        }
        {
            ZQRenameQuestion question;
            question.caption = "同名のファイルが存在します/" + existing.GetFileName();
            question.currentName = existing.GetFileName();
            question.newName = question.currentName;
            if (NameClashQuestion().AskNewName(question) != IDOK) {
                Report("キャンセル\r\n");
                CancelCommand();
                return 0;
            }
            return RenameTo(info, ZQPath::Join(existing.GetParent(), question.newName), question.newName,
                            "リネーム → ");
        }
    default:
        Report("スキップ\r\n");
        return 0;
    }
}

std::int32_t ZQLZH_Files::RenameTo(ArchiverEnumMemberInfo& info, const std::string& destination,
                                   const std::string& newName, const std::string& reported)
{
    // The record's field is all the library reads back; a longer name
    // would run past it.
    if (!PutField(info.destination, sizeof info.destination, destination)) {
        Report("名前が長すぎるため処理せず\r\n");
        ++m_failures;
        return 0;
    }
    Report(reported + newName + "\r\n");
    return 1;
}

void ZQLZH_Files::CancelCommand() const
{
    if (ZQCommandSlot* slot = GetCommandSlot())
        slot->RequestCancel();
}
