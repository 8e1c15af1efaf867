#pragma once
// Reading the command lines the program sends: blanks separate words, a
// double quote starts or ends a quoted stretch (there are no escapes, so
// "C:\a b\" is the folder C:\a b\), "@path" names a response file.

#include <map>
#include <string>
#include <vector>

namespace zqarc {

std::vector<std::string> SplitCommandLine(const std::string& line);

/// The names of a response file, one per line: line ends (LF or CR LF)
/// removed, a pair of enclosing double quotes removed, empty lines and a
/// leading byte-order mark skipped. False when the file cannot be read.
bool ReadResponseFile(const std::string& path, std::vector<std::string>* names);

/// Appends `words` as names: "@path" adds the lines of that response file
/// (false when it cannot be read), anything else is one name as it stands.
bool AppendNames(const std::vector<std::string>& words, std::vector<std::string>* names);

/// A word that ends in a separator names a folder.
bool IsFolderWord(const std::string& word);

/// A word that starts with '-' is a switch, unless it names a folder.
bool IsSwitchWord(const std::string& word);

/// The folder holding `path`, with its separator: where a command writes
/// when its line names no folder. "C:\d\a.lzh" => "C:\d\"; "a.lzh" => ".\"
std::string FolderOfPath(const std::string& path);

/// Switches of the form "-name[digits]", several of which may share one
/// word ("-a1d1x1"). The names a library knows are given once; the longest
/// name that fits is taken.
class SwitchSet {
public:
    explicit SwitchSet(std::vector<std::string> known);

    /// Reads one word (with its leading '-'); false for a name not known.
    bool Add(const std::string& word);
    bool Has(const std::string& name) const { return m_values.count(name) != 0; }
    /// The number after the name, `fallback` without one or when absent.
    int Value(const std::string& name, int fallback) const;

private:
    std::vector<std::string> m_known;
    std::map<std::string, int> m_values;
};

}  // namespace zqarc
