#pragma once
// The base of the archiver-library wrappers: one loaded instance of one
// library, its entry points bound from the library's entry table, its
// output buffer, and the calls the program makes on it. A subclass names
// its library and binds its own entries; whatever a library does not offer
// answers 0 here.
//
// Every archive folder and archive operation works on its own Clone, which
// loads an instance of the library of its own, so that no two users ever
// share one loaded instance. No copy of a library is made on disk.
//
// One wrapper is used by one thread at a time; Clone and the flag getters
// may be called from any thread.

#include "archivers/ArchiverApi.h"
#include "common/ZQFileTime.h"
#include "archiverwrap/ZQDLL.h"

#include <cstdint>
#include <memory>
#include <string>

class ZQArchiver : public ZQDLL {
public:
    static constexpr std::uint32_t kBufferSize = 0x10000;

    ZQArchiver() = default;
    /// Release, free the output buffer, Unload.
    ~ZQArchiver() override;

    /// Loads `file` and binds the entries; true only when loaded and complete.
    virtual bool Load(const std::string& file);
    /// The same with an instance of the library of this wrapper's own.
    bool LoadInstance(const std::string& file);
    virtual bool Unload();

    /// A new wrapper of this kind on an instance of this wrapper's library
    /// of its own (possibly not loaded or not complete); none when this one
    /// has no library.
    virtual std::unique_ptr<ZQArchiver> Clone() const;
    /// Unloads the library. False when the library's file name cannot be had.
    virtual bool Release();

    /// "UNLHA32.DLL", "UNZIP32.DLL", ...
    virtual std::string GetDllName() const = 0;
    /// The name of the library's file in the archiver folder ("UNLHA32.so").
    std::string GetLibraryFileName() const;
    /// The library's version times 100.
    virtual int GetVersion();
    /// Runs a command line. 0 without a library; 0 on success,
    /// kArchiverErrorCancelled when the progress callback cancelled, else an
    /// error. The library's output is in GetOutput afterwards, whole where
    /// the library gives it whole (GetOutputEx): the buffer then grows.
    virtual int Command(ArchiverWindow window, const std::string& commandLine);
    virtual int GetRunning();
    virtual int CheckArchive(const std::string& file, int mode);
    virtual int ConfigDialog(ArchiverWindow window, char* buffer, int mode);
    virtual int SetOwnerWindowEx(ArchiverWindow window, ArchiverProgressCallback callback);
    virtual int KillOwnerWindowEx(ArchiverWindow window);
    virtual int ClearOwnerWindow();
    virtual ArchiveHandle OpenArchive(ArchiverWindow window, const std::string& file, std::uint32_t mode);
    virtual int CloseArchive(ArchiveHandle archive);
    /// 0 for a member, kArchiverEndOfList after the last; callers stop at
    /// any other answer too (an error).
    virtual int FindFirst(ArchiveHandle archive, const std::string& pattern, ArchiveMemberInfo* info);
    virtual int FindNext(ArchiveHandle archive, ArchiveMemberInfo* info);
    /// The times of the current member; false leaves `time` as it was.
    virtual bool GetCreateTime(ArchiveHandle archive, ZQFileTime* time);
    virtual bool GetAccessTime(ArchiveHandle archive, ZQFileTime* time);
    virtual bool GetWriteTime(ArchiveHandle archive, ZQFileTime* time);
    virtual int GetAttribute(ArchiveHandle archive);
    /// The current member's size when extracted, `info` being what the
    /// find gave for it: from the library in 64 bits where it says, else
    /// the record's own (32 bits).
    std::uint64_t GetOriginalSize(ArchiveHandle archive, const ArchiveMemberInfo& info);
    /// The current member's path ('/' between levels), `info` being what
    /// the find gave for it: the record's own, or from the library where
    /// the path is longer than the record holds.
    std::string GetMemberName(ArchiveHandle archive, const ArchiveMemberInfo& info);
    /// Whether this library takes `file` for extraction (by its extension,
    /// or by asking the library).
    virtual bool IsArchiveFile(const std::string& file) = 0;
    /// A wrapper of the same kind, not loaded.
    virtual std::unique_ptr<ZQArchiver> NewInstance() const = 0;

    /// Bound for the library's sake by the wrappers whose library has them;
    /// nothing in the program calls them. 0 where unbound.
    int GetBackGroundMode();
    int SetBackGroundMode(int mode);

    /// Turns every "\n" of the output into "\r\n"; the buffer grows to
    /// hold them. False without an output buffer, or without the memory.
    bool FixLineEnds();
    /// The output of the last command ("" without a buffer).
    const char* GetOutput() const;
    std::uint32_t GetBufferSize() const { return m_bufferSize; }

    bool IsComplete() const { return m_complete != 0; }
    bool IsUsable() const { return IsLoaded() && IsComplete(); }

protected:
    /// Binds the entries this kind of library has (Bind); a required one
    /// missing clears the complete flag.
    virtual void BindEntries() = 0;

    /// The entries every library but ISH32 has: the command, the version,
    /// the running flag, the archive check and the settings dialog.
    void BindCommandEntries();
    /// The background-mode pair.
    void BindBackGroundEntries();
    /// The progress callback and the listing: open, close, find, attribute.
    void BindListingEntries();

    /// Takes one entry from the loaded library's table into m_entries.
    template <typename Proc>
    void Bind(Proc ArchiverEntries::*entry, bool required = true)
    {
        m_entries.*entry = m_offered != nullptr ? m_offered->*entry : nullptr;
        if (m_entries.*entry == nullptr && required)
            m_complete = 0;
    }

    /// The output buffer, allocated on first use (nullptr when that failed).
    char* Buffer();

    /// The entries bound by BindEntries; null where this kind has none.
    ArchiverEntries m_entries{};
    std::uint32_t m_complete = 0;

private:
    /// The loaded library's own table while BindEntries runs.
    const ArchiverEntries* m_offered = nullptr;
    /// Binds the entries of what ZQDLL just loaded.
    bool BindLoaded(bool loaded);
    /// After a command: the output the buffer could not hold, from the
    /// library whole.
    void TakeWholeOutput();

    std::unique_ptr<char[]> m_buffer;
    std::uint32_t m_bufferSize = 0;
};
