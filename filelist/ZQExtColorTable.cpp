/*
 * Keeps the extension colours. ZQExtColorTable keys a map by the lower-cased extension. The free
 * functions guard one process-wide instance with g_mutex and copy it whole on get and set, so
 * callers work on values outside the lock. LoadExtColors builds a fresh table from the registry
 * values and installs it. SaveExtColors copies the table out first, then rewrites the key without
 * holding the lock.
 */
#include "filelist/ZQExtColorTable.h"

#include "common/text/ZQCaseFold.h"
#include "filelist/ZQFileItem.h"
#include "platform/Registry.h"

#include <mutex>

namespace {

std::mutex g_mutex;

/// Callers hold g_mutex.
ZQExtColorTable& Table()
{
    // The function-local static is built on first use.
    static ZQExtColorTable table;
    return table;
}

/// Closes the key however the caller leaves.
class KeyCloser {
public:
    explicit KeyCloser(plat::HKEY key) : m_key(key) {}
    ~KeyCloser() { plat::RegCloseKey(m_key); }
    KeyCloser(const KeyCloser&) = delete;
    KeyCloser& operator=(const KeyCloser&) = delete;

private:
    plat::HKEY m_key;
};

/// Reads every value of the open key into `table`; false when the values
/// could not all be read.
bool ReadColors(plat::HKEY key, ZQExtColorTable& table)
{
    for (plat::DWORD index = 0;; ++index) {
        std::string name;
        std::string data;
        // Values are enumerated by rising index until ERROR_NO_MORE_ITEMS. Any other error stops
        // the read and keeps what was taken so far.
        const plat::LONG error = plat::RegEnumValue(key, index, &name, nullptr, &data);
        if (error == plat::ERROR_NO_MORE_ITEMS)
            return true;
        if (error != plat::ERROR_SUCCESS)
            return false;
        // SetExtColor lower-cases the name, so values whose names differ only in ASCII case become
        // one entry. The value enumerated later wins.
        table.SetExtColor(name, plat::RegDwordFromBytes(data));
    }
}

}  // namespace

bool ZQExtColorTable::SetExtColor(const std::string& extension, std::uint32_t color)
{
    m_colors[ZQCaseFold::ToLower(extension)] = color;
    return true;
}

bool ZQExtColorTable::RemoveExtColor(const std::string& extension)
{
    return m_colors.erase(ZQCaseFold::ToLower(extension)) != 0;
}

bool ZQExtColorTable::GetExtColor(const std::string& extension, std::uint32_t& color) const
{
    // Returning early on an empty table skips the case folding when nothing is coloured.
    if (m_colors.empty())
        return false;
    const auto found = m_colors.find(ZQCaseFold::ToLower(extension));
    if (found == m_colors.end())
        return false;
    color = found->second;
    return true;
}

void ZQExtColorTable::ApplyItemColor(ZQFileItem& item) const
{
    std::uint32_t color = 0;
    // The empty table is the common case while a large folder is read.
    if (!m_colors.empty() && GetExtColor(item.GetExtension(), color))
        item.SetColor(color);
    else
        item.ClearColor();
}

bool LoadExtColors(const std::string& keyPath)
{
    ZQExtColorTable table;
    plat::HKEY key = nullptr;
    // RegCreateKeyEx opens the key or creates it, so a first run gets an empty key rather than a
    // failure.
    const bool opened = plat::RegCreateKeyEx(plat::HKEY_CURRENT_USER, keyPath, &key) == plat::ERROR_SUCCESS;
    bool complete = false;
    if (opened) {
        KeyCloser closer(key);
        complete = ReadColors(key, table);
    }
    // The table is installed even when opening failed, so a failed load leaves an empty table
    // rather than the previous one.
    SetExtColorTable(table);
    return opened && complete;
}

bool SaveExtColors(const std::string& keyPath)
{
    // The table is copied under the lock and written without it, so colouring items is not held up
    // by registry writes.
    const ZQExtColorTable table = GetExtColorTable();
    // Deleting the key first removes values for extensions no longer in the table. Only the
    // creation below decides the result.
    plat::RegDeleteKey(plat::HKEY_CURRENT_USER, keyPath);
    plat::HKEY key = nullptr;
    if (plat::RegCreateKeyEx(plat::HKEY_CURRENT_USER, keyPath, &key) != plat::ERROR_SUCCESS)
        return false;
    KeyCloser closer(key);
    bool saved = true;
    for (const auto& [extension, color] : table.GetColors()) {
        const plat::LONG error = plat::RegSetValueEx(key, extension, plat::REG_DWORD, plat::RegDwordBytes(color));
        // Every value is tried. One failure makes the result false but does not stop the remaining
        // writes.
        saved = error == plat::ERROR_SUCCESS && saved;
    }
    return saved;
}

ZQExtColorTable GetExtColorTable()
{
    std::lock_guard lock(g_mutex);
    return Table();
}

void SetExtColorTable(const ZQExtColorTable& table)
{
    std::lock_guard lock(g_mutex);
    Table() = table;
}

void ApplyItemColor(ZQFileItem& item)
{
    std::lock_guard lock(g_mutex);
    Table().ApplyItemColor(item);
}
