/*
 * Lists the templates folder as a sorted set of new-file kinds and makes new files from them.
 * ShellNewTypes loads its process-wide instance on first use, and LoadShellNewTypes reloads it.
 * CreateShellNewFile picks an entry by index, opens its template, and creates a uniquely named
 * file exclusively through CreateFreeFile. CopyContents then fills the new file, which is deleted
 * again if the copy fails.
 */
#include "shell/ZQShellNewTypes.h"

#include "common/ZQFileUtil.h"
#include "common/ZQFindHandle.h"
#include "platform/FileApi.h"
#include "platform/FindApi.h"
#include "platform/LastError.h"
#include "platform/ShellFolders.h"

#include <algorithm>
#include <memory>
#include <type_traits>

namespace {

/// A free name found and then taken by another program before we created
/// it is sought again, this many times.
constexpr int kCreateAttempts = 100;
constexpr plat::DWORD kCopyChunk = 64 * 1024;

bool IsExcluded(const ZQPath& name)
{
    return name.HasExtension("LNK") || name.HasExtension("BFC");
}

/// Owns an open file handle.
struct HandleCloser {
    void operator()(plat::HANDLE handle) const { plat::CloseHandle(handle); }
};
using ZQOwnedHandle = std::unique_ptr<std::remove_pointer_t<plat::HANDLE>, HandleCloser>;

ZQOwnedHandle Open(const std::string& path, plat::DWORD access, plat::DWORD creation)
{
    const plat::HANDLE handle = plat::CreateFile(path, access, creation);
    // An invalid handle becomes null, so callers can test the result as a bool and the closer
    // never sees it.
    return ZQOwnedHandle(handle == plat::INVALID_HANDLE_VALUE ? nullptr : handle);
}

/// Creates the first free name of `wanted` exclusively.
ZQOwnedHandle CreateFreeFile(const ZQPath& wanted, ZQPath& created)
{
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        if (!MakeUniqueFileName(wanted, created))
            return nullptr;
        ZQOwnedHandle file = Open(created, plat::GENERIC_WRITE, plat::CREATE_NEW);
        // Retries only when CREATE_NEW found the name already taken; any other failure returns the
        // null handle at once.
        if (file || plat::GetLastError() != plat::ERROR_FILE_EXISTS)
            return file;
    }
    return nullptr;
}

bool CopyContents(plat::HANDLE from, plat::HANDLE to)
{
    std::vector<char> buffer(kCopyChunk);
    for (;;) {
        plat::DWORD read = 0;
        if (!plat::ReadFile(from, buffer.data(), kCopyChunk, &read))
            return false;
        // A read of zero bytes marks the end of the template.
        if (read == 0)
            return true;
        plat::DWORD written = 0;
        // A short write counts as failure, just like a failed write.
        if (!plat::WriteFile(to, buffer.data(), read, &written) || written != read)
            return false;
    }
}

}  // namespace

void ZQShellNewTypes::Load(const ZQPath& folder)
{
    m_types.clear();
    // Marked loaded even when the folder is empty or cannot be listed, so ShellNewTypes does not
    // rescan on every call.
    m_loaded = true;
    if (folder.IsEmpty())
        return;
    plat::WIN32_FIND_DATA data;
    const ZQFindHandle find(ZQPath::Join(folder, "*"), data);
    if (!find.IsValid())
        return;
    do {
        const ZQPath name(std::string(data.cFileName));
        constexpr plat::DWORD kSkipped = plat::FILE_ATTRIBUTE_DIRECTORY | plat::FILE_ATTRIBUTE_HIDDEN;
        if ((data.dwFileAttributes & kSkipped) || IsExcluded(name))
            continue;
        ZQShellNewType type{name.GetText(), name.GetExtension(), ZQPath(folder, name.GetText())};
        ZQPath title = name;
        title.RemoveExtension();
        type.description = title.GetText();
        // Before the first one whose description sorts after it.
        const auto at = std::upper_bound(m_types.begin(), m_types.end(), type.description,
                                         [](const std::string& d, const ZQShellNewType& t) { return d < t.description; });
        // Inserting at the upper bound places an entry after every equal description, which keeps
        // the folder's listing order among ties.
        m_types.insert(at, std::move(type));
    } while (find.Next(data));
}

ZQShellNewTypes& ShellNewTypes()
{
    static ZQShellNewTypes types;
    if (!types.IsLoaded())
        types.Load(ZQPath::SetSpecialFolder(plat::CSIDL_TEMPLATES));
    return types;
}

void LoadShellNewTypes()
{
    ShellNewTypes().Load(ZQPath::SetSpecialFolder(plat::CSIDL_TEMPLATES));
}

bool CreateShellNewFile(int index, const ZQPath& folder, ZQPath* created)
{
    const std::vector<ZQShellNewType>& types = ShellNewTypes().GetTypes();
    if (index < 0 || index >= static_cast<int>(types.size()))
        return false;
    const ZQShellNewType& type = types[static_cast<std::size_t>(index)];
    // The fixed prefix goes before the description; CreateFreeFile adds a number only when this
    // name is taken.
    ZQPath wanted(folder, "新規" + type.description);
    if (!type.extension.empty())
        wanted.AddExtension(type.extension);
    const ZQOwnedHandle source = Open(type.file, plat::GENERIC_READ, plat::OPEN_EXISTING);
    if (!source)
        return false;
    ZQPath made;
    ZQOwnedHandle target = CreateFreeFile(wanted, made);
    if (!target)
        return false;
    const bool copied = CopyContents(source.get(), target.get());
    // The new file is closed before any delete, so DeleteFile can remove it.
    target.reset();
    if (!copied) {
        // A partial copy is removed, so a failure leaves nothing behind.
        plat::DeleteFile(made);
        return false;
    }
    if (created)
        *created = made;
    return true;
}
