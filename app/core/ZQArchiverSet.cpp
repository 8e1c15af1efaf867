/*
 * Holds the seven archiver wrappers and makes each one only when first asked for, choosing by the
 * "ArchiverDLL" mode and bits between a wrapper that loads its library from the set's folder and
 * an empty one. Get is the single place that makes a wrapper; Find, IsUsable, GetVersion,
 * CheckArchive and IsArchiveFile all go through it, so the first call of any of them does the
 * making. The three calls into a library take the one mutex m_calls, so library calls through one
 * set never overlap across threads.
 */
#include "app/core/ZQArchiverSet.h"

#include "archiverwrap/ZQArchiverFactory.h"
#include "options/ZQOptions.h"

namespace {

// The "ArchiverDLL" bit of each wrapper, in the set's order.
constexpr plat::DWORD kLibraryBits[ZQArchiverSet::kCount] = {
    ZQOptions::kDllUnlha32, ZQOptions::kDllUnzip32, ZQOptions::kDllTar32,    ZQOptions::kDllCab32,
    ZQOptions::kDllUnrar32, ZQOptions::kDllIsh32,   ZQOptions::kDllUnarj32j,
};

// Indexes outside the named ones fall to the default and get the UNARJ32J wrapper; Get never
// passes such an index.
std::unique_ptr<ZQArchiver> Loaded(int index, const ZQPath& folder)
{
    switch (index) {
    case ZQArchiverSet::kUnlha32:
        return CreateUnlha32(folder);
    case ZQArchiverSet::kUnzip32:
        return CreateUnzip32(folder);
    case ZQArchiverSet::kTar32:
        return CreateTar32(folder);
    case ZQArchiverSet::kCab32:
        return CreateCab32(folder);
    case ZQArchiverSet::kUnrar32:
        return CreateUnrar32(folder);
    case ZQArchiverSet::kIsh32:
        return CreateIsh32(folder);
    default:
        return CreateUnarj32(folder);
    }
}

// A wrapper of the right type with no library, for a wrapper that is not wanted, so Get still
// hands back a wrapper rather than null.
std::unique_ptr<ZQArchiver> Empty(int index)
{
    switch (index) {
    case ZQArchiverSet::kUnlha32:
        return std::make_unique<ZQUnlha32>();
    case ZQArchiverSet::kUnzip32:
        return std::make_unique<ZQUnzip32>();
    case ZQArchiverSet::kTar32:
        return std::make_unique<ZQTar32>();
    case ZQArchiverSet::kCab32:
        return std::make_unique<ZQCab32>();
    case ZQArchiverSet::kUnrar32:
        return std::make_unique<ZQUnrar32>();
    case ZQArchiverSet::kIsh32:
        return std::make_unique<ZQIsh32>();
    default:
        return std::make_unique<ZQUnarj32>();
    }
}

// kDllModeAuto wants every wrapper whatever the bits; kDllModeEach wants only those whose bit is
// set; any other mode, kDllModeNone included, wants none. Example: mode kDllModeEach with only
// kDllTar32 set wants index 2 alone.
bool Wanted(int mode, plat::DWORD libraries, int index)
{
    if (mode == ZQOptions::kDllModeAuto)
        return true;
    return mode == ZQOptions::kDllModeEach && (libraries & kLibraryBits[index]) != 0;
}

}  // namespace

std::shared_ptr<ZQArchiverSet> ZQArchiverSet::Create(int mode, plat::DWORD libraries, const ZQPath& folder)
{
    // The constructor is private, so std::make_shared cannot reach it and the set is built with
    // new.
    return std::shared_ptr<ZQArchiverSet>(new ZQArchiverSet(mode, libraries, folder));
}

ZQArchiverSet::ZQArchiverSet(int mode, plat::DWORD libraries, const ZQPath& folder)
    : m_mode(mode), m_libraries(libraries), m_folder(folder)
{
}

ZQArchiverSet::~ZQArchiverSet()
{
    // std::array destroys its elements from last to first, so the wrappers are reset by hand here
    // to delete them in the set's order, UNLHA32 first.
    for (std::unique_ptr<ZQArchiver>& wrapper : m_wrappers)
        wrapper.reset();
}

ZQArchiver* ZQArchiverSet::Get(int index) const
{
    if (index < 0 || index >= kCount)
        return nullptr;
    // call_once lets only the first caller make the wrapper; a caller on another thread that comes
    // in meanwhile waits for it, and later calls do nothing. m_wrappers is mutable so this const
    // method can fill it.
    std::call_once(m_made[index], [this, index] {
        m_wrappers[index] = Wanted(m_mode, m_libraries, index) ? Loaded(index, m_folder) : Empty(index);
    });
    return m_wrappers[index].get();
}

ZQArchiver* ZQArchiverSet::Find(plat::DWORD library) const
{
    for (int index = 0; index < kCount; ++index) {
        // Only an exact match counts, so a value with two bits set, or none, finds no wrapper and
        // gives null.
        if (kLibraryBits[index] == library)
            return Get(index);
    }
    return nullptr;
}

bool ZQArchiverSet::IsUsable(int index) const
{
    const ZQArchiver* wrapper = Get(index);
    return wrapper && wrapper->IsUsable();
}

std::optional<int> ZQArchiverSet::GetVersion(int index)
{
    ZQArchiver* wrapper = Get(index);
    if (!wrapper || !wrapper->IsLoaded())
        return std::nullopt;
    // Taken only after the loaded check, so a set whose library is missing answers without waiting
    // on another thread's call.
    const std::lock_guard<std::mutex> lock(m_calls);
    return wrapper->GetVersion();
}

bool ZQArchiverSet::CheckArchive(int index, const std::string& file)
{
    if (!IsUsable(index))
        return false;
    const std::lock_guard<std::mutex> lock(m_calls);
    // IsUsable has already made the wrapper, so the slot is filled here; the library's result
    // counts as true when it is not 0.
    return m_wrappers[index]->CheckArchive(file, 0) != 0;
}

bool ZQArchiverSet::IsArchiveFile(int index, const std::string& file)
{
    if (!IsUsable(index))
        return false;
    const std::lock_guard<std::mutex> lock(m_calls);
    return m_wrappers[index]->IsArchiveFile(file);
}
