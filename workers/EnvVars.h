#pragma once
// The environment a launched program gets: this process's environment,
// changed by the lines of the user's environment-variable file. Names
// compare ignoring ASCII case (PATH and Path are one variable) and keep
// the spelling they were first set with. The block is the environment in
// the form process creation takes, built on demand and dropped by any
// change. Not shared between threads: each launch makes its own.

#include "common/text/ZQCaseFold.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class EnvVars {
public:
    EnvVars() = default;
    virtual ~EnvVars() = default;

    /// Clears the map and fills it from this process's environment: each
    /// entry split at its first "=" (without one, a name with an empty
    /// value), both parts trimmed; entries with an empty name are skipped.
    bool LoadProcessEnvironment();

    /// Applies the environment-variable file at `path` (program grammar),
    /// line by line: empty lines, lines starting with "#" and lines without
    /// "=" change nothing; else NAME=VALUE, both trimmed, VALUE expanded
    /// with the map so far (Expand) and then with this process's own
    /// environment, as the system's expansion does. A non-empty result sets
    /// NAME, an empty one removes it. A file that cannot be read changes
    /// nothing. UTF-8, or CP932 when the file is not valid UTF-8.
    bool LoadFile(const std::string& path);

    /// The value; "" for a name not in the map.
    std::string Get(const std::string& name) const;
    void Set(const std::string& name, const std::string& value);

    /// "%NAME%" replaced by the value of NAME wherever it occurs, "%%" by
    /// "%"; an unknown or empty variable keeps its percent signs:
    /// "%HOME%\x" ⇒ "/root\x"; "100%%" ⇒ "100%"; "%NOPE%" ⇒ "%NOPE%".
    std::string Expand(const std::string& text) const;

    /// "NAME=VALUE" for every variable, in the map's order.
    const std::vector<std::string>& GetBlock();
    void FreeBlock();

private:
    struct NameLess {
        bool operator()(std::string_view a, std::string_view b) const { return ZQCaseFold::Less(a, b); }
    };

    void ApplyLine(const std::string& line, const EnvVars& process);

    std::map<std::string, std::string, NameLess> m_map;
    std::optional<std::vector<std::string>> m_block;
};
