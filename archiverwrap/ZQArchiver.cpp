/*
 * Loading goes through ZQDLL, then BindLoaded has the subclass's BindEntries copy the library's
 * entry table into m_entries one entry at a time, and a missing required entry clears the complete
 * flag. Every call forwards to its bound entry and answers 0 or null where that entry is unbound.
 * The output buffer is made on first use by Buffer and handed to the library by Command.
 * TakeWholeOutput or FixLineEnds may later swap in a larger buffer, and m_bufferSize is set with
 * each swap.
 */
#include "archiverwrap/ZQArchiver.h"

#include "platform/ModuleApi.h"

#include <algorithm>
#include <cstring>
#include <new>

ZQArchiver::~ZQArchiver()
{
    // Release runs while the module can still be named; the Unload after it covers the case where
    // Release returned false without unloading.
    Release();
    m_buffer.reset();
    m_bufferSize = 0;
    ZQDLL::Unload();
}

bool ZQArchiver::Load(const std::string& file)
{
    return BindLoaded(ZQDLL::Load(file));
}

bool ZQArchiver::LoadInstance(const std::string& file)
{
    return BindLoaded(ZQDLL::LoadInstance(file));
}

bool ZQArchiver::BindLoaded(bool loaded)
{
    // Cleared before the load result is looked at, so a failed load never keeps an earlier
    // complete flag.
    m_complete = 0;
    if (!loaded)
        return false;
    // Taken as complete until a required Bind finds its entry missing.
    m_complete = 1;
    const auto getEntries = reinterpret_cast<ArchiverGetEntriesProc>(plat::GetProcAddress(m_module, kArchiverGetEntries));
    // A library without the table leaves m_offered null, so every Bind stores null and each
    // required entry clears the complete flag.
    m_offered = getEntries != nullptr ? getEntries() : nullptr;
    BindEntries();
    // Only Bind reads m_offered, so it is dropped once binding is done.
    m_offered = nullptr;
    return IsUsable();
}

void ZQArchiver::BindCommandEntries()
{
    Bind(&ArchiverEntries::command);
    Bind(&ArchiverEntries::getVersion);
    Bind(&ArchiverEntries::getRunning);
    Bind(&ArchiverEntries::checkArchive);
    Bind(&ArchiverEntries::configDialog);
    // Optional: without it, output longer than the buffer stays as the library cut it.
    Bind(&ArchiverEntries::getOutputEx, false);
}

void ZQArchiver::BindBackGroundEntries()
{
    Bind(&ArchiverEntries::getBackGroundMode);
    Bind(&ArchiverEntries::setBackGroundMode);
}

void ZQArchiver::BindListingEntries()
{
    Bind(&ArchiverEntries::setOwnerWindowEx);
    Bind(&ArchiverEntries::killOwnerWindowEx);
    Bind(&ArchiverEntries::openArchive);
    Bind(&ArchiverEntries::closeArchive);
    Bind(&ArchiverEntries::findFirst);
    Bind(&ArchiverEntries::findNext);
    Bind(&ArchiverEntries::getAttribute);
    // Both optional: GetOriginalSize and GetMemberName fall back to the find record's own fields.
    Bind(&ArchiverEntries::getOriginalSizeEx, false);
    Bind(&ArchiverEntries::getFileNameEx, false);
}

// Answers true whatever ZQDLL::Unload did.
bool ZQArchiver::Unload()
{
    ZQDLL::Unload();
    return true;
}

std::unique_ptr<ZQArchiver> ZQArchiver::Clone() const
{
    // The path of the running module, so the clone loads the same file this wrapper came from.
    const std::string file = m_module == nullptr ? std::string() : plat::GetModuleFileName(m_module);
    if (file.empty())
        return nullptr;
    std::unique_ptr<ZQArchiver> clone = NewInstance();
    if (clone != nullptr)
        clone->LoadInstance(file);
    return clone;
}

bool ZQArchiver::Release()
{
    if (m_module == nullptr)
        return true;
    // A module whose file name cannot be had stays loaded, and the answer is false.
    if (plat::GetModuleFileName(m_module).empty())
        return false;
    ZQDLL::Unload();
    return true;
}

std::string ZQArchiver::GetLibraryFileName() const
{
    std::string name = GetDllName();
    const std::size_t dot = name.rfind('.');
    // With no dot, rfind gives npos and the whole name is kept; "UNLHA32.DLL" becomes
    // "UNLHA32.so".
    return name.substr(0, dot) + ".so";
}

int ZQArchiver::GetVersion()
{
    return m_entries.getVersion != nullptr ? m_entries.getVersion() : 0;
}

char* ZQArchiver::Buffer()
{
    if (!m_buffer) {
        m_buffer.reset(new (std::nothrow) char[kBufferSize]);
        // A failed allocation leaves the size 0, so Command then passes a null buffer of size 0.
        m_bufferSize = m_buffer ? kBufferSize : 0;
        if (m_buffer)
            m_buffer[0] = '\0';
    }
    return m_buffer.get();
}

int ZQArchiver::Command(ArchiverWindow window, const std::string& commandLine)
{
    if (!IsLoaded())
        return 0;
    char* buffer = Buffer();
    if (m_entries.command == nullptr)
        return kArchiverErrorNotSupported;
    const int result = m_entries.command(window, commandLine.c_str(), buffer, m_bufferSize);
    // Run for every result, failing ones too.
    TakeWholeOutput();
    return result;
}

void ZQArchiver::TakeWholeOutput()
{
    if (m_entries.getOutputEx == nullptr || !m_buffer)
        return;
    // A null buffer of size 0 asks only for the length of the whole output.
    const std::int32_t length = m_entries.getOutputEx(nullptr, 0);
    // A length below the buffer size already fitted with its terminator; a length of 0x10000 or
    // more, say 70000, gets a buffer of 70001.
    if (length < 0 || static_cast<std::uint32_t>(length) < m_bufferSize)
        return;
    const std::uint32_t size = static_cast<std::uint32_t>(length) + 1;
    std::unique_ptr<char[]> whole(new (std::nothrow) char[size]);
    // Without the memory the library's shortened output stays.
    if (!whole)
        return;
    m_entries.getOutputEx(whole.get(), size);
    // The old buffer is freed, and the next command is handed this larger one with its size.
    m_buffer = std::move(whole);
    m_bufferSize = size;
}

int ZQArchiver::GetRunning()
{
    return m_entries.getRunning != nullptr ? m_entries.getRunning() : 0;
}

int ZQArchiver::CheckArchive(const std::string& file, int mode)
{
    return m_entries.checkArchive != nullptr ? m_entries.checkArchive(file.c_str(), mode) : 0;
}

int ZQArchiver::ConfigDialog(ArchiverWindow window, char* buffer, int mode)
{
    return m_entries.configDialog != nullptr ? m_entries.configDialog(window, buffer, mode) : 0;
}

int ZQArchiver::SetOwnerWindowEx(ArchiverWindow window, ArchiverProgressCallback callback)
{
    return m_entries.setOwnerWindowEx != nullptr ? m_entries.setOwnerWindowEx(window, callback) : 0;
}

int ZQArchiver::KillOwnerWindowEx(ArchiverWindow window)
{
    return m_entries.killOwnerWindowEx != nullptr ? m_entries.killOwnerWindowEx(window) : 0;
}

// No entry is bound for this, so the base always answers 0.
int ZQArchiver::ClearOwnerWindow()
{
    return 0;
}

ArchiveHandle ZQArchiver::OpenArchive(ArchiverWindow window, const std::string& file, std::uint32_t mode)
{
    return m_entries.openArchive != nullptr ? m_entries.openArchive(window, file.c_str(), mode) : nullptr;
}

int ZQArchiver::CloseArchive(ArchiveHandle archive)
{
    return m_entries.closeArchive != nullptr ? m_entries.closeArchive(archive) : 0;
}

int ZQArchiver::FindFirst(ArchiveHandle archive, const std::string& pattern, ArchiveMemberInfo* info)
{
    return m_entries.findFirst != nullptr ? m_entries.findFirst(archive, pattern.c_str(), info) : 0;
}

int ZQArchiver::FindNext(ArchiveHandle archive, ArchiveMemberInfo* info)
{
    return m_entries.findNext != nullptr ? m_entries.findNext(archive, info) : 0;
}

// The base binds no time entries, so each time getter leaves `time` untouched and answers false.
bool ZQArchiver::GetCreateTime(ArchiveHandle, ZQFileTime*)
{
    return false;
}

bool ZQArchiver::GetAccessTime(ArchiveHandle, ZQFileTime*)
{
    return false;
}

bool ZQArchiver::GetWriteTime(ArchiveHandle, ZQFileTime*)
{
    return false;
}

int ZQArchiver::GetAttribute(ArchiveHandle archive)
{
    return m_entries.getAttribute != nullptr ? m_entries.getAttribute(archive) : 0;
}

std::uint64_t ZQArchiver::GetOriginalSize(ArchiveHandle archive, const ArchiveMemberInfo& info)
{
    std::uint64_t size = 0;
    // Only a nonzero answer counts as the library having given the size.
    if (m_entries.getOriginalSizeEx != nullptr && m_entries.getOriginalSizeEx(archive, &size) != 0)
        return size;
    return info.originalSize;
}

std::string ZQArchiver::GetMemberName(ArchiveHandle archive, const ArchiveMemberInfo& info)
{
    std::string name(info.fileName, strnlen(info.fileName, sizeof info.fileName));
    // The record holds every path that fits it whole: only one it leaves
    // empty is asked for, which may be too long for it.
    if (!name.empty() || m_entries.getFileNameEx == nullptr)
        return name;
    const std::int32_t length = m_entries.getFileNameEx(archive, nullptr, 0);
    if (length <= 0)
        return name;
    // Room for the length plus one terminating byte.
    name.assign(static_cast<std::size_t>(length) + 1, '\0');
    // An answer other than the first length gives an empty name rather than a partial one.
    if (m_entries.getFileNameEx(archive, name.data(), static_cast<std::uint32_t>(name.size())) != length)
        return {};
    // Drops the terminating byte.
    name.pop_back();
    return name;
}

bool ZQArchiver::FixLineEnds()
{
    if (!m_buffer || m_bufferSize == 0)
        return false;
    const std::size_t length = strnlen(m_buffer.get(), m_bufferSize);
    const std::size_t lineEnds = static_cast<std::size_t>(std::count(m_buffer.get(), m_buffer.get() + length, '\n'));
    // Every line end gets its two characters: the buffer grows rather than
    // lose the end of the output.
    const std::size_t size = std::max<std::size_t>(m_bufferSize, length + lineEnds + 1);
    // m_bufferSize is 32 bits, so a larger need fails instead of being cut.
    if (size > UINT32_MAX)
        return false;
    std::unique_ptr<char[]> fixed(new (std::nothrow) char[size]);
    if (!fixed)
        return false;
    std::size_t out = 0;
    // Each '\n' is written as "\r\n": "a\nb" (length 3, one line end) needs 3 + 1 + 1 = 5 bytes,
    // and the buffer keeps at least its old size.
    for (std::size_t in = 0; in < length; ++in) {
        if (m_buffer[in] == '\n')
            fixed[out++] = '\r';
        fixed[out++] = m_buffer[in];
    }
    fixed[out] = '\0';
    m_buffer = std::move(fixed);
    m_bufferSize = static_cast<std::uint32_t>(size);
    return true;
}

const char* ZQArchiver::GetOutput() const
{
    // Before any buffer exists, a static empty string is returned.
    return m_buffer ? m_buffer.get() : "";
}

int ZQArchiver::GetBackGroundMode()
{
    return m_entries.getBackGroundMode != nullptr ? m_entries.getBackGroundMode() : 0;
}

int ZQArchiver::SetBackGroundMode(int mode)
{
    return m_entries.setBackGroundMode != nullptr ? m_entries.setBackGroundMode(mode) : 0;
}
