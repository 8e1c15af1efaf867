#pragma once
// The environment a launched program gets: this process's environment,
// changed by the lines of the user's environment-variable file.
//
// Names are case-sensitive here, so inherited variables whose names differ
// only in case (http_proxy and HTTP_PROXY) stay two variables with their
// own values. A name the file or a caller gives finds the variable of
// exactly that name first; when there is none, it stands for every
// variable whose name differs from it only in ASCII case (a line for path
// changes the inherited PATH), and a new variable keeps the spelling it
// was given. The block is the environment in the form process creation
// takes, built on demand and dropped by any change. Not shared between
// threads: each launch makes its own.

#include "common/text/ZQCaseFold.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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

    /// The value of the variable `name` finds (the first of several that
    /// differ only in case); "" when it finds none.
    std::string Get(const std::string& name) const;
    /// Sets the variables `name` finds, or adds it.
    void Set(const std::string& name, const std::string& value);

    /// "%NAME%" replaced by the value of NAME wherever it occurs, "%%" by
    /// "%"; an unknown or empty variable keeps its percent signs:
    /// "%HOME%\x" ⇒ "/root\x"; "100%%" ⇒ "100%"; "%NOPE%" ⇒ "%NOPE%".
    std::string Expand(const std::string& text) const;

    /// "NAME=VALUE" for every variable, in the map's order.
    const std::vector<std::string>& GetBlock();
    void FreeBlock();

private:
    /// A name to look up ignoring case.
    struct Folded {
        std::string_view name;
    };
    /// Names ignoring case, and those that differ only in case side by
    /// side in byte order.
    struct NameLess {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const
        {
            const int folded = ZQCaseFold::Compare(a, b);
            return folded != 0 ? folded < 0 : a < b;
        }
        bool operator()(Folded a, std::string_view b) const { return ZQCaseFold::Less(a.name, b); }
        bool operator()(std::string_view a, Folded b) const { return ZQCaseFold::Less(a, b.name); }
    };
    using Map = std::map<std::string, std::string, NameLess>;

    /// The variables `name` finds: the one of exactly that name, else all
    /// that differ from it only in case (none: an empty range).
    std::pair<Map::iterator, Map::iterator> Find(const std::string& name);
    void ApplyLine(const std::string& line, const EnvVars& process);

    Map m_map;
    std::optional<std::vector<std::string>> m_block;
};
