/*
 * Splits command lines into words, expands "@" response files into names, tells switch words from
 * folder words, and parses switch words against a list of known names. ReadExtractLine combines
 * these to read an extract command.
 */
#include "archivers/core/CommandLine.h"

#include "platform/FileApi.h"

#include <algorithm>
#include <cctype>

namespace zqarc {

std::vector<std::string> SplitCommandLine(const std::string& line)
{
    std::vector<std::string> words;
    std::string current;
    bool quoted = false;
    bool inWord = false;
    for (char c : line) {
        // Quotes are never kept and only toggle blank handling: a"b c"d is the single word ab cd,
        // and "" alone gives an empty word.
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\r' || c == '\n')) {
            if (inWord)
                words.push_back(current);
            current.clear();
            inWord = false;
        } else {
            current += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(current);
    return words;
}

bool ReadResponseFile(const std::string& path, std::vector<std::string>* names)
{
    std::string contents;
    if (!plat::ReadFileContents(path, &contents))
        return false;
    // Drops a UTF-8 byte-order mark.
    if (contents.rfind("\xEF\xBB\xBF", 0) == 0)
        contents.erase(0, 3);
    std::size_t start = 0;
    while (start < contents.size()) {
        std::size_t end = contents.find('\n', start);
        if (end == std::string::npos)
            end = contents.size();
        std::string line = contents.substr(start, end - start);
        // After the last line end equals the size, so start passes it and the loop ends.
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() >= 2 && line.front() == '"' && line.back() == '"')
            line = line.substr(1, line.size() - 2);
        if (!line.empty())
            names->push_back(line);
    }
    return true;
}

bool AppendNames(const std::vector<std::string>& words, std::vector<std::string>* names)
{
    for (const std::string& word : words) {
        // A lone "@" is a plain name.
        if (word.size() > 1 && word.front() == '@') {
            if (!ReadResponseFile(word.substr(1), names))
                return false;
        } else {
            names->push_back(word);
        }
    }
    return true;
}

bool IsFolderWord(const std::string& word)
{
    return !word.empty() && (word.back() == '\\' || word.back() == '/');
}

bool IsSwitchWord(const std::string& word)
{
    return word.size() > 1 && word.front() == '-' && !IsFolderWord(word);
}

std::string FolderOfPath(const std::string& path)
{
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".\\") : path.substr(0, slash + 1);
}

SwitchSet::SwitchSet(std::vector<std::string> known) : m_known(std::move(known))
{
    // Longest names first, so find_if takes the longest match: with "a" and "ab" known, "-ab1"
    // reads ab=1, not a then b.
    std::sort(m_known.begin(), m_known.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
}

bool SwitchSet::Add(const std::string& word)
{
    if (!IsSwitchWord(word))
        return false;
    std::size_t at = 1;
    while (at < word.size()) {
        const auto known = std::find_if(m_known.begin(), m_known.end(), [&](const std::string& name) {
            return word.compare(at, name.size(), name) == 0;
        });
        if (known == m_known.end())
            return false;
        at += known->size();
        // -1 marks a name with no digits, which Value answers with the fallback.
        int value = -1;
        while (at < word.size() && std::isdigit(static_cast<unsigned char>(word[at]))) {
            value = (value < 0 ? 0 : value) * 10 + (word[at] - '0');
            // Above 1000000 the word is refused, which keeps the int from overflowing.
            if (value > 1000000)
                return false;
            ++at;
        }
        // A repeated name keeps its last value; "-a1d1x1" with a, d and x known stores 1 for each.
        m_values[*known] = value;
    }
    return true;
}

int SwitchSet::Value(const std::string& name, int fallback) const
{
    const auto found = m_values.find(name);
    return found == m_values.end() || found->second < 0 ? fallback : found->second;
}

}  // namespace zqarc
