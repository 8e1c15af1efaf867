/*
 * Splits Windows-style command lines into words, using ReadProgram for the first word and
 * ReadArgument for each one after it. Each word is then mapped by HostArgument to what the started
 * program should receive.
 */
#include "common/ZQCommandArgv.h"

#include "platform/VolumeApi.h"

#include <cstddef>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::size_t SkipBlanks(const std::string& line, std::size_t at)
{
    while (at < line.size() && IsBlank(line[at]))
        ++at;
    return at;
}

// The program's word: no escapes, so "C:\dir\" keeps its last backslash.
std::size_t ReadProgram(const std::string& line, std::size_t at, std::string& word)
{
    // An unclosed quote runs to the end of the line: the line "C:\a b (with no closing quote)
    // gives the word C:\a b.
    if (line[at] == '"') {
        const std::size_t end = line.find('"', at + 1);
        word = line.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
        return end == std::string::npos ? line.size() : end + 1;
    }
    std::size_t end = at;
    while (end < line.size() && !IsBlank(line[end]))
        ++end;
    word = line.substr(at, end - at);
    return end;
}

std::size_t ReadArgument(const std::string& line, std::size_t at, std::string& word)
{
    bool quoted = false;
    while (at < line.size() && (quoted || !IsBlank(line[at]))) {
        std::size_t backslashes = 0;
        while (at < line.size() && line[at] == '\\') {
            ++backslashes;
            ++at;
        }
        // Backslashes not followed by a double quote stay literal; the character after them is
        // taken on the next pass, so a blank there still ends the word.
        if (at == line.size() || line[at] != '"') {
            word.append(backslashes, '\\');
            if (at < line.size() && backslashes == 0)
                word += line[at++];
            continue;
        }
        word.append(backslashes / 2, '\\');
        // Three backslashes and a quote give one backslash and a literal quote; two backslashes
        // and a quote give one backslash and toggle quoting.
        if (backslashes % 2 == 1) {
            word += '"';
        } else if (quoted && at + 1 < line.size() && line[at + 1] == '"') {
            word += '"';
            ++at;
        } else {
            quoted = !quoted;
        }
        ++at;
    }
    return at;
}

}  // namespace

std::vector<std::string> SplitCommandWords(const std::string& line)
{
    std::vector<std::string> words;
    std::size_t at = SkipBlanks(line, 0);
    // A line that is empty or all blanks gives no words.
    if (at == line.size())
        return words;
    words.emplace_back();
    at = ReadProgram(line, at, words.back());
    for (at = SkipBlanks(line, at); at < line.size(); at = SkipBlanks(line, at)) {
        words.emplace_back();
        at = ReadArgument(line, at, words.back());
    }
    return words;
}

std::string HostArgument(const std::string& word)
{
    const bool drivePath = word.size() >= 2 && IsAsciiLetter(word[0]) && word[1] == ':';
    const bool uncPath = word.starts_with("\\\\");
    // A drive alone ("C:") is what a command asked for by its drive letter
    // gets, never a folder.
    if (drivePath && word.size() == 2)
        return word;
    // A bare name (a file in the working directory) may hold characters
    // the program's grammar carries in another form.
    if (!drivePath && !uncPath)
        return plat::NameToHost(word);
    std::string host = plat::ToHost(word);
    return host.empty() ? word : host;
}

std::vector<std::string> CommandLineToArgv(const std::string& line)
{
    std::vector<std::string> argv = SplitCommandWords(line);
    // A line starting with "" names an empty program, so no argv is returned.
    if (!argv.empty() && argv.front().empty())
        return {};
    for (std::string& word : argv)
        word = HostArgument(word);
    return argv;
}
