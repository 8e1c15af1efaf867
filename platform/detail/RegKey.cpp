/*
 * Implements the in-memory key tree. Subkeys live in a map keyed by the ASCII-upper-cased name and
 * are owned through unique_ptr, so the map's order is the case-insensitive order. Values sit in a
 * vector searched one by one with a folded comparison. The path helpers split a backslash path
 * into names, which FindPath and CreatePath then follow from key to key through FindSubkey or
 * CreateSubkey.
 */
#include "platform/detail/RegKey.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace plat::detail {
namespace {

char FoldChar(char c)
{
    // Only a to z change, so bytes of UTF-8 sequences, all at 0x80 or above, are compared exactly.
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameFolded(std::string_view a, std::string_view b)
{
    // The four-iterator form of equal gives false when the lengths differ.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return FoldChar(x) == FoldChar(y); });
}

}  // namespace

std::string FoldAscii(std::string_view name)
{
    std::string folded(name);
    std::transform(folded.begin(), folded.end(), folded.begin(), FoldChar);
    return folded;
}

bool SplitKeyPath(std::string_view path, std::vector<std::string>* names)
{
    names->clear();
    // Only one trailing backslash is dropped, so a lone "\" gives true with no names, while "a\\"
    // ends in an empty name and gives false.
    if (!path.empty() && path.back() == '\\')
        path.remove_suffix(1);
    if (path.empty())
        return true;
    for (;;) {
        const auto slash = path.find('\\');
        const std::string_view name = path.substr(0, slash);
        if (name.empty())
            return false;
        names->emplace_back(name);
        if (slash == std::string_view::npos)
            return true;
        path.remove_prefix(slash + 1);
    }
}

bool IsStorableName(std::string_view name)
{
    // The view is given length 3 so that the NUL is searched for; a plain literal would end before
    // it.
    return name.find_first_of(std::string_view("\0\r\n", 3)) == std::string_view::npos;
}

RegKey::RegKey(std::string name) : m_name(std::move(name)) {}

RegKey* RegKey::FindSubkey(std::string_view name)
{
    const auto it = m_subkeys.find(FoldAscii(name));
    return it == m_subkeys.end() ? nullptr : it->second.get();
}

const RegKey* RegKey::FindSubkey(std::string_view name) const
{
    return const_cast<RegKey*>(this)->FindSubkey(name);
}

RegKey& RegKey::CreateSubkey(std::string_view name, bool* created)
{
    // operator[] inserts an empty slot for a new name, so an empty slot means the key is new; the
    // key is folded, while the stored name keeps the case of this first call.
    auto& slot = m_subkeys[FoldAscii(name)];
    if (created)
        *created = !slot;
    if (!slot)
        slot = std::make_unique<RegKey>(std::string(name));
    return *slot;
}

bool RegKey::RemoveSubkey(std::string_view name)
{
    return m_subkeys.erase(FoldAscii(name)) > 0;
}

const RegKey* RegKey::SubkeyAt(std::size_t index) const
{
    if (index >= m_subkeys.size())
        return nullptr;
    // std::next walks the map one entry at a time, so this costs time in proportion to `index`.
    return std::next(m_subkeys.begin(), static_cast<std::ptrdiff_t>(index))->second.get();
}

RegKey* RegKey::FindPath(const std::vector<std::string>& names)
{
    RegKey* key = this;
    for (const auto& name : names) {
        key = key->FindSubkey(name);
        if (!key)
            return nullptr;
    }
    return key;
}

const RegKey* RegKey::FindPath(const std::vector<std::string>& names) const
{
    return const_cast<RegKey*>(this)->FindPath(names);
}

RegKey& RegKey::CreatePath(const std::vector<std::string>& names, bool* created)
{
    RegKey* key = this;
    bool made = false;
    // `made` is overwritten at each step, so `created` reports only whether the last key was new;
    // an empty path returns this key with false.
    for (const auto& name : names)
        key = &key->CreateSubkey(name, &made);
    if (created)
        *created = made;
    return *key;
}

const RegValue* RegKey::FindValue(std::string_view name) const
{
    const auto it = std::find_if(m_values.begin(), m_values.end(),
                                 [&](const RegValue& value) { return SameFolded(value.name, name); });
    return it == m_values.end() ? nullptr : &*it;
}

bool RegKey::SetValue(std::string_view name, DWORD type, std::string data)
{
    if (auto* value = const_cast<RegValue*>(FindValue(name))) {
        // Returning false for an identical value lets RegStore skip the save.
        if (value->type == type && value->data == data)
            return false;
        value->type = type;
        value->data = std::move(data);
        return true;
    }
    m_values.push_back({std::string(name), type, std::move(data)});
    return true;
}

bool RegKey::RemoveValue(std::string_view name)
{
    const auto it = std::find_if(m_values.begin(), m_values.end(),
                                 [&](const RegValue& value) { return SameFolded(value.name, name); });
    if (it == m_values.end())
        return false;
    m_values.erase(it);
    return true;
}

}  // namespace plat::detail
