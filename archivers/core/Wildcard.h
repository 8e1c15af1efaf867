#pragma once
// Which members a command line or a listing names.

#include <string>
#include <vector>

namespace zqarc {

/// Windows-style wildcard match of a member path: '*' matches any run of
/// characters (across levels too), '?' one character; ASCII letters match
/// either case; '/' and '\' are the same. A pattern ending in "*.*" ends in
/// "*" (names without a dot match too).
///   ("*.txt", "a/b.TXT") => true; ("dir\*.*", "dir/sub/x") => true; ("a?c", "abbc") => false
bool MatchWildcard(const std::string& pattern, const std::string& path);

/// The members a command names: none named means all of them. A name
/// without wildcards names that member and everything below it.
class TargetSet {
public:
    TargetSet() = default;
    explicit TargetSet(std::vector<std::string> patterns);

    bool IsAll() const { return m_patterns.empty(); }
    bool Matches(const std::string& memberName) const;

private:
    std::vector<std::string> m_patterns;
};

}  // namespace zqarc
