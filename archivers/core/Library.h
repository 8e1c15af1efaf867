#pragma once
// The entry points every archiver library shares, over its Format. Each
// loaded instance has one Library; its entries take one lock, so calls
// from several threads run one after the other, and the running flag is
// read without it. Nothing thrown inside ever leaves an entry.

#include "archivers/ArchiverApi.h"
#include "archivers/core/Format.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

namespace zqarc {

class Library {
public:
    explicit Library(Format& format);
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    std::int32_t Command(ArchiverWindow window, const char* commandLine, char* output, std::uint32_t outputSize);
    /// The whole output of the last command, see ArchiverEntries::getOutputEx.
    std::int32_t GetOutputEx(char* output, std::uint32_t size);
    std::uint16_t GetVersion() const;
    std::int32_t GetRunning() const;
    std::int32_t CheckArchive(const char* file, std::int32_t mode);
    std::int32_t ConfigDialog(ArchiverWindow window, char* buffer, std::int32_t mode);
    std::int32_t GetBackGroundMode();
    std::int32_t SetBackGroundMode(std::int32_t mode);
    std::int32_t SetOwnerWindowEx(ArchiverWindow window, ArchiverProgressCallback callback);
    std::int32_t KillOwnerWindowEx(ArchiverWindow window);
    std::int32_t ClearOwnerWindow();
    std::int32_t SetEnumMembersProc(ArchiverEnumMembersCallback callback);
    std::int32_t ClearEnumMembersProc();
    std::int32_t SetRenameProc(ArchiverRenameCallback callback);

    ArchiveHandle OpenArchive(ArchiverWindow window, const char* file, std::uint32_t mode);
    std::int32_t CloseArchive(ArchiveHandle archive);
    std::int32_t FindFirst(ArchiveHandle archive, const char* pattern, ArchiveMemberInfo* info);
    std::int32_t FindNext(ArchiveHandle archive, ArchiveMemberInfo* info);
    std::int32_t GetAttribute(ArchiveHandle archive);
    /// The current member's size in 64 bits; 0 without one.
    std::int32_t GetOriginalSizeEx(ArchiveHandle archive, std::uint64_t* size);
    /// The current member's whole path, see ArchiverEntries::getFileNameEx.
    std::int32_t GetFileNameEx(ArchiveHandle archive, char* name, std::uint32_t size);
    /// which: 0 creation, 1 access, 2 write.
    std::int32_t GetTimeEx(ArchiveHandle archive, int which, ArchiverFileTime* time);
    std::int64_t GetUnixTime(ArchiveHandle archive, int which);
    std::int32_t GetDosDate(ArchiveHandle archive);
    std::int32_t GetDosTime(ArchiveHandle archive);

private:
    struct Listing;

    int Run(const char* commandLine, Session& session);
    Listing* Find(ArchiveHandle archive);
    /// The current member of a listing, or nullptr.
    const Member* Current(ArchiveHandle archive);
    std::int32_t Next(Listing& listing, ArchiveMemberInfo* info);

    Format& m_format;
    mutable std::recursive_mutex m_lock;
    std::atomic<bool> m_running{false};
    std::int32_t m_backGroundMode = 0;
    HostCallbacks m_callbacks;
    std::map<ArchiveHandle, std::unique_ptr<Listing>> m_listings;
    /// Every line the last command wrote.
    std::string m_output;
};

}  // namespace zqarc
