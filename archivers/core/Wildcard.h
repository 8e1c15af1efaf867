#pragma once
// Which members a command line or a listing names.

#include <string>
#include <vector>

namespace zqarc {

enum class LetterCase {
    kIgnored,  ///< ASCII letters match either case (a listing's mask)
    kExact,    ///< names differ by case, as names on this system do
};

/// Windows-style wildcard match of a member path: '*' matches any run of
/// characters (across levels too), '?' one character; '/' and '\' are the
/// same. A pattern ending in "*.*" ends in "*" (names without a dot match too).
///   ("*.txt", "a/b.TXT", kIgnored) => true; ("*.txt", "a/b.TXT", kExact) => false
///   ("dir\*.*", "dir/sub/x") => true; ("a?c", "abbc") => false
bool MatchWildcard(const std::string& pattern, const std::string& path, LetterCase letterCase);

/// The members a command names: none named means all of them. Names are
/// compared exactly, letter case included: a command names one member, and
/// one whose name differs only in case is another member. A name without
/// wildcards names that member and everything below it; "dir\*.*" names
/// the folder dir itself and everything below it.
class TargetSet {
public:
    TargetSet() = default;
    explicit TargetSet(std::vector<std::string> patterns);

    bool IsAll() const { return m_patterns.empty(); }
    bool Matches(const std::string& memberName) const;

private:
    std::vector<std::string> m_patterns;
};

/// The folder a command name stands for with everything below it: "dir"
/// of "dir\*.*" or "dir/"; empty for any other name.
///   "d1\*.*" => "d1"; "a\b\" => "a/b"; "a.txt" => ""; "*.txt" => ""
std::string FolderOfName(const std::string& name);

}  // namespace zqarc
