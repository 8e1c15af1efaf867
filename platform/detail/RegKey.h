#pragma once
// One key of the in-memory registry tree: its subkeys and its values.
// Names are found ignoring ASCII case and keep the case they were first
// written with; subkeys are kept in case-insensitive order, values in the
// order they were first set. A key owns its subkeys.
// Not for use outside platform/.

#include "platform/WinTypes.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat::detail {

/// The deepest a key may lie below HKEY_CURRENT_USER, as the system's
/// registry allows.
constexpr std::size_t kMaxKeyDepth = 512;

/// One value: its name as first written, its type and its data bytes
/// (text types hold UTF-8 without a terminator).
struct RegValue {
    std::string name;
    DWORD type = 0;
    std::string data;
};

/// `name` with the ASCII letters upper-cased, other bytes as they are, as
/// the system compares key names (so "_x" sorts after "Zeta").
std::string FoldAscii(std::string_view name);

/// Splits a key path at backslashes ("Software\vmr" => {"Software", "vmr"};
/// "" => {}). One trailing backslash is allowed; a leading backslash or an
/// empty name inside the path gives false.
bool SplitKeyPath(std::string_view path, std::vector<std::string>* names);

/// True when a key or value name can be stored: no NUL, CR or LF, which
/// would break the file's lines.
bool IsStorableName(std::string_view name);

class RegKey {
public:
    explicit RegKey(std::string name = {});

    const std::string& Name() const { return m_name; }

    RegKey* FindSubkey(std::string_view name);
    const RegKey* FindSubkey(std::string_view name) const;
    /// The existing subkey of that name, or a new one; `created` tells which.
    RegKey& CreateSubkey(std::string_view name, bool* created = nullptr);
    /// Removes a subkey with everything under it; false when there is none.
    bool RemoveSubkey(std::string_view name);
    /// The subkey at `index` in case-insensitive order, or null past the end.
    const RegKey* SubkeyAt(std::size_t index) const;
    std::size_t SubkeyCount() const { return m_subkeys.size(); }

    /// The key a path of names leads to from here, or null.
    RegKey* FindPath(const std::vector<std::string>& names);
    const RegKey* FindPath(const std::vector<std::string>& names) const;
    /// The key a path leads to, created with its missing parents.
    RegKey& CreatePath(const std::vector<std::string>& names, bool* created = nullptr);

    const RegValue* FindValue(std::string_view name) const;
    /// Sets a value; an existing one keeps its place and the case of its
    /// name. False when the value was already exactly so.
    bool SetValue(std::string_view name, DWORD type, std::string data);
    /// False when there is no such value.
    bool RemoveValue(std::string_view name);
    const std::vector<RegValue>& Values() const { return m_values; }

private:
    std::string m_name;
    std::map<std::string, std::unique_ptr<RegKey>> m_subkeys;  // by folded name
    std::vector<RegValue> m_values;
};

}  // namespace plat::detail
