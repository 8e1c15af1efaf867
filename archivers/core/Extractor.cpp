#include "archivers/core/Extractor.h"

#include "archivers/core/MemberName.h"
#include "platform/LastError.h"
#include "platform/TimeApi.h"

#include <cstring>

namespace zqarc {
namespace {

constexpr std::uint64_t kProgressStep = 1 << 16;

bool IsZero(const plat::FILETIME& time)
{
    return time.dwLowDateTime == 0 && time.dwHighDateTime == 0;
}

ArchiverFileTime ToRecord(const plat::FILETIME& time)
{
    return {time.dwLowDateTime, time.dwHighDateTime};
}

std::string WithBackslash(std::string path)
{
    if (path.empty() || (path.back() != '\\' && path.back() != '/'))
        path += '\\';
    return path;
}

std::string JoinBackslash(const std::string& folder, const std::string& name)
{
    std::string path = folder;
    for (char c : name)
        path += c == '/' ? '\\' : c;
    return path;
}

const char* WhyNotProduced(int error)
{
    switch (error) {
    case kArchiverErrorBadData:
        return "データが壊れています";
    case kArchiverErrorNotSupported:
        return "暗号化されているか対応していない圧縮法のため展開できません";
    default:
        return "書庫を読み出せません";
    }
}

class FileSink final : public DataSink {
public:
    FileSink(plat::ConfinedFile& file, Session& session, const Member& member)
        : m_file(file), m_session(session), m_member(member)
    {
    }

    bool Write(const void* data, std::size_t size) override
    {
        if (m_failed)
            return false;
        if (!m_file.Write(data, size)) {
            m_error = plat::GetLastError();
            m_failed = true;
            return false;
        }
        m_done += size;
        if (m_done - m_reported >= kProgressStep || m_done == m_member.size) {
            m_reported = m_done;
            if (!m_session.Progress(kArchiverProgressWrite, m_member.name, m_member.size, m_done))
                m_failed = true;
        }
        return !m_failed;
    }

    plat::DWORD WriteError() const { return m_error; }

private:
    plat::ConfinedFile& m_file;
    Session& m_session;
    const Member& m_member;
    std::uint64_t m_done = 0;
    std::uint64_t m_reported = 0;
    bool m_failed = false;
    plat::DWORD m_error = 0;
};

}  // namespace

Extractor::Extractor(const std::string& destination, Session& session, Overwrite overwrite, bool keepPaths)
    : m_folder(destination),
      m_destination(WithBackslash(destination)),
      m_session(session),
      m_overwrite(overwrite),
      m_keepPaths(keepPaths)
{
    if (!m_folder.IsOpen())
        m_session.Line(destination + " ... 展開先フォルダを開けません: " + plat::FormatMessage(m_folder.GetOpenError()));
}

Extractor::~Extractor() = default;

int Extractor::Fail(const Member& member, const std::string& why, int error)
{
    m_session.Line(member.name + " ... " + why);
    return error;
}

int Extractor::Extract(const Member& member, const std::function<int(DataSink&)>& produce)
{
    if (!IsOpen())
        return kArchiverErrorWrite;
    if (m_session.Cancelled())
        return kArchiverErrorCancelled;
    if (!member.IsSafe())
        return Fail(member, "安全でない名前のため展開しません", kArchiverErrorUnsafeName);
    if (member.kind == MemberKind::kLink || member.kind == MemberKind::kOther) {
        m_session.Line(member.name + " ... リンクや特殊ファイルは展開しません");
        return kArchiverOk;
    }
    if (member.IsDirectory() && !m_keepPaths)
        return kArchiverOk;
    plat::NameComponents components;
    bool asked = false;
    int error = kArchiverOk;
    if (!Destination(member, &components, &asked, &error))
        return error;
    if (member.IsDirectory()) {
        if (!m_folder.CreateFolders(components))
            return Fail(member, "フォルダを作成できません: " + plat::FormatMessage(plat::GetLastError()), kArchiverErrorWrite);
        if (!IsZero(member.write))
            m_folderTimes.emplace_back(components, member.write);
        return kArchiverOk;
    }
    if (!ShouldReplace(member, components, asked, &error))
        return error;
    return WriteFile(member, components, produce);
}

bool Extractor::Destination(const Member& member, plat::NameComponents* components, bool* asked, int* error)
{
    *components = HostPathOf(member);
    if (!m_keepPaths)
        *components = plat::NameComponents{components->back()};
    if (m_session.EnumMembers() == nullptr || member.IsDirectory())
        return true;
    *asked = true;
    return AskProgram(member, components, error);
}

bool Extractor::AskProgram(const Member& member, plat::NameComponents* components, int* error)
{
    ArchiverEnumMemberInfo info {};
    info.recordSize = sizeof info;
    info.stage = kArchiverEnumExtract;
    info.originalSize = static_cast<std::uint32_t>(std::min<std::uint64_t>(member.size, 0xFFFFFFFFu));
    info.compressedSize = static_cast<std::uint32_t>(std::min<std::uint64_t>(member.packedSize, 0xFFFFFFFFu));
    info.attributes = member.attributes;
    info.crc = member.crc;
    info.creationTime = ToRecord(member.creation);
    info.accessTime = ToRecord(member.access);
    info.writeTime = ToRecord(member.write);
    const std::string original = JoinBackslash(m_destination, ProgramName(*components));
    if (!CopyToField(member.name, info.memberName, sizeof info.memberName) ||
        !CopyToField(original, info.destination, sizeof info.destination)) {
        *error = Fail(member, "名前が長すぎるため展開しません", kArchiverErrorTooLarge);
        return false;
    }
    if (m_session.EnumMembers()(&info) == 0) {
        *error = m_session.Cancelled() ? kArchiverErrorCancelled : kArchiverOk;
        return false;
    }
    const void* end = std::memchr(info.destination, '\0', sizeof info.destination);
    const std::string chosen = end == nullptr ? std::string() : std::string(info.destination);
    if (chosen == original)
        return true;
    // The program may pick another name, but only inside the destination.
    plat::NameComponents renamed;
    const bool inside = chosen.size() > m_destination.size() &&
                        chosen.compare(0, m_destination.size(), m_destination) == 0 &&
                        SplitProgramPath(chosen.substr(m_destination.size()), &renamed);
    if (!inside) {
        *error = Fail(member, "展開先フォルダの外へは展開しません", kArchiverErrorUnsafeName);
        return false;
    }
    *components = renamed;
    return true;
}

bool Extractor::ShouldReplace(const Member& member, const plat::NameComponents& components, bool asked, int* error)
{
    plat::WIN32_FILE_ATTRIBUTE_DATA existing;
    if (!m_folder.GetEntry(components, &existing)) {
        const plat::DWORD why = plat::GetLastError();
        if (why == plat::ERROR_FILE_NOT_FOUND || why == plat::ERROR_PATH_NOT_FOUND)
            return true;
        *error = Fail(member, "展開先を調べられません: " + plat::FormatMessage(why), kArchiverErrorWrite);
        return false;
    }
    if ((existing.dwFileAttributes & plat::FILE_ATTRIBUTE_DIRECTORY) != 0 &&
        (existing.dwFileAttributes & plat::FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        *error = Fail(member, "同じ名前のフォルダがあるため展開できません", kArchiverErrorWrite);
        return false;
    }
    if (asked || m_overwrite == Overwrite::kAlways)
        return true;
    if (!IsZero(member.write) && plat::CompareFileTime(&member.write, &existing.ftLastWriteTime) > 0)
        return true;
    m_session.Line(member.name + " ... 既存のファイルが新しいか同じ日時のため展開しません");
    *error = kArchiverOk;
    return false;
}

int Extractor::WriteFile(const Member& member, const plat::NameComponents& components,
                         const std::function<int(DataSink&)>& produce)
{
    std::unique_ptr<plat::ConfinedFile> file = m_folder.CreateFile(components);
    if (!file)
        return Fail(member, "ファイルを作成できません: " + plat::FormatMessage(plat::GetLastError()), kArchiverErrorWrite);
    if (!m_session.Progress(kArchiverProgressBegin, member.name, member.size, 0))
        return kArchiverErrorCancelled;
    FileSink sink(*file, m_session, member);
    const int produced = produce(sink);
    if (m_session.Cancelled())
        return Fail(member, "中断しました", kArchiverErrorCancelled);
    if (sink.WriteError() != 0)
        return Fail(member, "書き込めません: " + plat::FormatMessage(sink.WriteError()), kArchiverErrorWrite);
    if (produced != kArchiverOk)
        return Fail(member, WhyNotProduced(produced), produced);
    plat::ConfinedFileInfo info;
    info.creation = member.creation;
    info.access = member.access;
    info.write = member.write;
    info.attributes = member.attributes;
    info.permissions = member.permissions;
    if (!file->Commit(info, true))
        return Fail(member, "書き込めません: " + plat::FormatMessage(plat::GetLastError()), kArchiverErrorWrite);
    m_session.Progress(kArchiverProgressEnd, member.name, member.size, member.size);
    m_session.Line(member.name + " ... 展開");
    return kArchiverOk;
}

void Extractor::Finish()
{
    // Deepest first, so that writing a folder's time is not undone by
    // what is written into it afterwards.
    for (auto it = m_folderTimes.rbegin(); it != m_folderTimes.rend(); ++it)
        m_folder.SetFolderTimes(it->first, nullptr, &it->second);
    m_folderTimes.clear();
}

}  // namespace zqarc
