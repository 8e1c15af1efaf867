/*
 * Implements the registry calls on a single per-user store tree. An HKEY is a number that
 * HandleTable maps to a key path, with HKEY_CURRENT_USER standing for the empty path. A call turns
 * its handle and subkey into a path, then runs a callback on the tree through RegStore's Read or
 * Write. Write callbacks report through `changed` whether they altered anything. Because a handle
 * keeps a path rather than a node, a key removed after it was opened is found missing at its next
 * use and gives ERROR_KEY_DELETED.
 */
#include "platform/Registry.h"

#include "platform/VolumeApi.h"
#include "platform/detail/RegKey.h"
#include "platform/detail/RegStore.h"

#include <functional>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace plat {
namespace {

using detail::RegKey;
using detail::RegStore;
using KeyPath = std::vector<std::string>;

constexpr LONG kSuccess = ERROR_SUCCESS;

/// The open handles and the key path each stands for. A handle names a
/// path, not a node: the tree is rebuilt whenever the file is read again.
class HandleTable {
public:
    // Created on first use; C++ makes that first initialisation thread-safe.
    static HandleTable& Get()
    {
        static HandleTable* const table = new HandleTable;  // outlives every static that closes keys
        return *table;
    }

    // Ids are handed out counting up. The id equal to HKEY_CURRENT_USER's value is skipped, so an
    // opened key never shows up as the root.
    HKEY Open(KeyPath path)
    {
        std::lock_guard lock(m_mutex);
        std::uintptr_t id = m_next++;
        if (id == Id(HKEY_CURRENT_USER))
            id = m_next++;
        m_paths.emplace(id, std::move(path));
        return reinterpret_cast<HKEY>(id);
    }

    // Answers false for a handle that is unknown or already closed; RegCloseKey turns that into
    // ERROR_INVALID_HANDLE.
    bool Close(HKEY key)
    {
        std::lock_guard lock(m_mutex);
        return m_paths.erase(Id(key)) > 0;
    }

    // The root has no table entry and needs no lock: it always stands for the empty path.
    bool PathOf(HKEY key, KeyPath* path)
    {
        if (key == HKEY_CURRENT_USER) {
            path->clear();
            return true;
        }
        std::lock_guard lock(m_mutex);
        const auto it = m_paths.find(Id(key));
        if (it == m_paths.end())
            return false;
        *path = it->second;
        return true;
    }

private:
    static std::uintptr_t Id(HKEY key) { return reinterpret_cast<std::uintptr_t>(key); }

    std::mutex m_mutex;
    std::unordered_map<std::uintptr_t, KeyPath> m_paths;
    // Starts at 1 because 0 would be the null HKEY.
    std::uintptr_t m_next = 1;
};

/// The path of the handle's key (`base`) and the names of `subKey` below it.
LONG Resolve(HKEY key, const std::string& subKey, KeyPath* base, KeyPath* names)
{
    // The handle is checked first, then the subkey's syntax, then each name, so a bad handle wins
    // over a bad path.
    if (!HandleTable::Get().PathOf(key, base))
        return ERROR_INVALID_HANDLE;
    if (!detail::SplitKeyPath(subKey, names))
        return ERROR_BAD_PATHNAME;
    for (const auto& name : *names) {
        if (!detail::IsStorableName(name))
            return ERROR_INVALID_PARAMETER;
    }
    return kSuccess;
}

/// Runs `read` on the key at `base`.
LONG ReadAt(const KeyPath& base, const std::function<LONG(const RegKey&)>& read)
{
    // ERROR_KEY_DELETED when the handle's path is gone from the tree, for example after
    // RegDeleteKey through another handle or a change by another process.
    return RegStore::ForUser().Read([&](const RegKey& root) -> LONG {
        const RegKey* found = root.FindPath(base);
        return found ? read(*found) : static_cast<LONG>(ERROR_KEY_DELETED);
    });
}

/// Runs `write` on the key at `base`; it answers whether it changed anything.
LONG WriteAt(const KeyPath& base, const std::function<LONG(RegKey&, bool* changed)>& write)
{
    return RegStore::ForUser().Write([&](RegKey& root, bool* changed) -> LONG {
        RegKey* found = root.FindPath(base);
        return found ? write(*found, changed) : static_cast<LONG>(ERROR_KEY_DELETED);
    });
}

// For calls that act on the handle's own key and take no subkey.
LONG ReadKey(HKEY key, const std::function<LONG(const RegKey&)>& read)
{
    KeyPath base;
    return HandleTable::Get().PathOf(key, &base) ? ReadAt(base, read) : static_cast<LONG>(ERROR_INVALID_HANDLE);
}

LONG WriteKey(HKEY key, const std::function<LONG(RegKey&, bool* changed)>& write)
{
    KeyPath base;
    return HandleTable::Get().PathOf(key, &base) ? WriteAt(base, write) : static_cast<LONG>(ERROR_INVALID_HANDLE);
}

/// A host path as the program shows it; as it is when it has no such form.
std::string ProgramPath(const std::string& hostPath)
{
    // FromHost answers "" when the host path has no program form.
    std::string path = FromHost(hostPath);
    return path.empty() ? hostPath : path;
}

// For example, {"Software"} joined with {"vmr", "zqy"} gives {"Software", "vmr", "zqy"}.
KeyPath Joined(KeyPath base, const KeyPath& names)
{
    base.insert(base.end(), names.begin(), names.end());
    return base;
}

}  // namespace

LONG RegCreateKeyEx(HKEY key, const std::string& subKey, HKEY* result, DWORD* disposition)
{
    KeyPath base, names;
    if (const LONG error = Resolve(key, subKey, &base, &names))
        return error;
    // The depth limit counts the handle's own path plus the new names, not the subkey alone.
    if (!result || base.size() + names.size() > detail::kMaxKeyDepth)
        return ERROR_INVALID_PARAMETER;
    bool created = false;
    // `changed` is set only when a key was actually created, so reopening an existing path alters
    // nothing.
    const LONG error = WriteAt(base, [&](RegKey& found, bool* changed) {
        found.CreatePath(names, &created);
        *changed = created;
        return kSuccess;
    });
    if (error != kSuccess)
        return error;
    *result = HandleTable::Get().Open(Joined(std::move(base), names));
    if (disposition)
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return kSuccess;
}

LONG RegOpenKeyEx(HKEY key, const std::string& subKey, HKEY* result)
{
    KeyPath base, names;
    if (const LONG error = Resolve(key, subKey, &base, &names))
        return error;
    if (!result)
        return ERROR_INVALID_PARAMETER;
    // This only checks that the key exists; the new handle keeps the joined path, not the node
    // found here.
    const LONG error = ReadAt(base, [&](const RegKey& found) -> LONG {
        return found.FindPath(names) ? kSuccess : static_cast<LONG>(ERROR_FILE_NOT_FOUND);
    });
    if (error != kSuccess)
        return error;
    *result = HandleTable::Get().Open(Joined(std::move(base), names));
    return kSuccess;
}

LONG RegCloseKey(HKEY key)
{
    // The root is not in the table, so closing it succeeds and does nothing.
    if (key == HKEY_CURRENT_USER)
        return kSuccess;
    return HandleTable::Get().Close(key) ? kSuccess : static_cast<LONG>(ERROR_INVALID_HANDLE);
}

LONG RegQueryValueEx(HKEY key, const std::string& name, DWORD* type, std::string* data)
{
    return ReadKey(key, [&](const RegKey& found) -> LONG {
        const auto* value = found.FindValue(name);
        if (!value)
            return ERROR_FILE_NOT_FOUND;
        if (type)
            *type = value->type;
        if (data)
            *data = value->data;
        return kSuccess;
    });
}

LONG RegSetValueEx(HKEY key, const std::string& name, DWORD type, std::string_view data)
{
    // The name is checked before the write so an unstorable name never reaches the tree.
    if (!detail::IsStorableName(name))
        return ERROR_INVALID_PARAMETER;
    return WriteKey(key, [&](RegKey& found, bool* changed) {
        *changed = found.SetValue(name, type, std::string(data));
        return kSuccess;
    });
}

LONG RegDeleteValue(HKEY key, const std::string& name)
{
    return WriteKey(key, [&](RegKey& found, bool* changed) -> LONG {
        *changed = found.RemoveValue(name);
        // A missing value gives ERROR_FILE_NOT_FOUND with `changed` false.
        return *changed ? kSuccess : static_cast<LONG>(ERROR_FILE_NOT_FOUND);
    });
}

LONG RegDeleteKey(HKEY key, const std::string& subKey)
{
    KeyPath base, names;
    if (const LONG error = Resolve(key, subKey, &base, &names))
        return error;
    // For example, base {"Software"} and subKey "vmr\zqy" give parent {"Software", "vmr"} and last
    // "zqy". An empty joined path means the root, which is refused.
    KeyPath parent = Joined(base, names);
    if (parent.empty())
        return ERROR_ACCESS_DENIED;
    const std::string last = std::move(parent.back());
    parent.pop_back();
    return RegStore::ForUser().Write([&](RegKey& root, bool* changed) -> LONG {
        // The handle's own key is checked again inside the write, so a handle whose key is gone
        // gives ERROR_KEY_DELETED rather than ERROR_FILE_NOT_FOUND.
        if (!root.FindPath(base))
            return ERROR_KEY_DELETED;
        RegKey* owner = root.FindPath(parent);
        *changed = owner && owner->RemoveSubkey(last);
        return *changed ? kSuccess : static_cast<LONG>(ERROR_FILE_NOT_FOUND);
    });
}

LONG RegEnumKeyEx(HKEY key, DWORD index, std::string* name)
{
    if (!name)
        return ERROR_INVALID_PARAMETER;
    return ReadKey(key, [&](const RegKey& found) -> LONG {
        const RegKey* sub = found.SubkeyAt(index);
        if (!sub)
            return ERROR_NO_MORE_ITEMS;
        *name = sub->Name();
        return kSuccess;
    });
}

LONG RegEnumValue(HKEY key, DWORD index, std::string* name, DWORD* type, std::string* data)
{
    if (!name)
        return ERROR_INVALID_PARAMETER;
    return ReadKey(key, [&](const RegKey& found) -> LONG {
        // Bounds are checked here before indexing, and past the end the answer is
        // ERROR_NO_MORE_ITEMS.
        if (index >= found.Values().size())
            return ERROR_NO_MORE_ITEMS;
        const auto& value = found.Values()[index];
        *name = value.name;
        if (type)
            *type = value.type;
        if (data)
            *data = value.data;
        return kSuccess;
    });
}

RegStoreState RegCheckStore()
{
    RegStoreState state;
    std::string aside;
    // `aside` stays empty when Check set nothing aside; keptAside is filled only otherwise.
    state.error = RegStore::ForUser().Check(&aside);
    state.path = RegStorePath();
    if (!aside.empty())
        state.keptAside = ProgramPath(aside);
    return state;
}

std::string RegStorePath()
{
    return ProgramPath(RegStore::UserFilePath());
}

std::string RegDwordBytes(DWORD value)
{
    std::string bytes(4, '\0');
    // Low byte first: 0x01020304 gives the bytes 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>(value >> (8 * i) & 0xFF);
    return bytes;
}

DWORD RegDwordFromBytes(std::string_view data)
{
    DWORD value = 0;
    // Only the first four bytes are read, and missing ones count as zero, so the two bytes 05 01
    // give 0x0105.
    for (std::size_t i = 0; i < 4 && i < data.size(); ++i)
        value |= static_cast<DWORD>(static_cast<unsigned char>(data[i])) << (8 * i);
    return value;
}

}  // namespace plat
