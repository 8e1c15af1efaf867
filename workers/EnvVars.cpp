/*
 * Builds a launched program's environment in a case-folded map, first from the process
 * environment, then from the user's file. Each file line is expanded twice: by Expand against the
 * map built so far, then by ExpandLikeTheSystem against a separate snapshot of the process
 * environment. The result sets or removes the name through Find, which prefers the exact name and
 * else takes every case variant. Loading and Set drop the cached block, which GetBlock rebuilds as
 * NAME=VALUE strings in map order.
 */
#include "workers/EnvVars.h"

#include "common/ZQMappedFile.h"
#include "common/text/ZQCodec.h"
#include "platform/ProcessApi.h"

namespace {

std::string Trim(const std::string& text)
{
    const char* blanks = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    // An all-blank text returned above, so find_last_not_of cannot give npos here.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The system's own expansion: "%NAME%" by its value; an unknown name keeps
// its first "%" and the scan goes on from its second, which may open the
// next name. "%%" is no escape here.
std::string ExpandLikeTheSystem(const std::string& text, const EnvVars& process)
{
    std::string result;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('%', at);
        // close stays npos when there is no opening %, so one test covers both cases.
        const std::size_t close = open == std::string::npos ? open : text.find('%', open + 1);
        if (close == std::string::npos) {
            result += text.substr(at);
            break;
        }
        result += text.substr(at, open - at);
        const std::string value = process.Get(text.substr(open + 1, close - open - 1));
        // An empty name (%%) or a name with no value keeps the text up to the second %: "%A%B%"
        // with A unknown keeps "%A" and retries from "%B%".
        if (close > open + 1 && !value.empty()) {
            result += value;
            at = close + 1;
        } else {
            result += text.substr(open, close - open);
            at = close;
        }
    }
    return result;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        // A trailing newline adds no empty last line; a \r before the \n stays in the line until
        // trimming.
        start = end + 1;
    }
    return lines;
}

}  // namespace

bool EnvVars::LoadProcessEnvironment()
{
    m_map.clear();
    for (const std::string& entry : plat::GetEnvironmentStrings()) {
        const std::size_t equals = entry.find('=');
        // Entries whose name trims to nothing, such as those starting with "=", are skipped.
        const std::string name = Trim(entry.substr(0, equals));
        if (name.empty())
            continue;
        const std::string value = equals == std::string::npos ? std::string() : Trim(entry.substr(equals + 1));
        // A later entry of exactly the same name replaces the earlier one.
        m_map.insert_or_assign(name, value);
    }
    FreeBlock();
    return true;
}

bool EnvVars::LoadFile(const std::string& path)
{
    ZQMappedFile file;
    if (!path.empty() && file.Open(path)) {
        const std::string text = ZQCodec::DecodeFileText({file.GetView(), static_cast<std::size_t>(file.GetSize())});
        // This snapshot is not touched by the file's lines, so the second expansion always sees
        // the inherited values.
        EnvVars process;
        process.LoadProcessEnvironment();
        for (const std::string& line : Lines(text))
            ApplyLine(line, process);
    }
    // Drops the cached block even when the file could not be read; the result is always true.
    FreeBlock();
    return true;
}

void EnvVars::ApplyLine(const std::string& line, const EnvVars& process)
{
    // Only a # in the first column marks a comment; a line with leading blanks before # is parsed
    // as NAME=VALUE.
    if (line.empty() || line.front() == '#')
        return;
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos)
        return;
    const std::string name = Trim(line.substr(0, equals));
    if (name.empty())
        return;
    const std::string value = ExpandLikeTheSystem(Expand(Trim(line.substr(equals + 1))), process);
    // "path=" with only PATH present removes PATH, through the same case-folded lookup Set uses.
    if (value.empty()) {
        const auto [first, last] = Find(name);
        m_map.erase(first, last);
        return;
    }
    Set(name, value);
}

std::pair<EnvVars::Map::iterator, EnvVars::Map::iterator> EnvVars::Find(const std::string& name)
{
    // An exact name wins: with both http_proxy and HTTP_PROXY present, "http_proxy" finds only
    // itself.
    const auto exact = m_map.find(name);
    if (exact != m_map.end())
        return {exact, std::next(exact)};
    // The Folded comparisons ignore case, and NameLess keeps case variants adjacent, so one range
    // holds them all.
    return m_map.equal_range(Folded{name});
}

std::string EnvVars::Get(const std::string& name) const
{
    auto found = m_map.find(name);
    if (found == m_map.end())
        found = m_map.lower_bound(Folded{name});
    return found == m_map.end() || !ZQCaseFold::Equal(found->first, name) ? std::string() : found->second;
}

void EnvVars::Set(const std::string& name, const std::string& value)
{
    // A name already there keeps the spelling it was first set with.
    const auto [first, last] = Find(name);
    for (auto variable = first; variable != last; ++variable)
        variable->second = value;
    // No variant exists, so the name is added with the caller's spelling.
    if (first == last)
        m_map.emplace(name, value);
    FreeBlock();
}

std::string EnvVars::Expand(const std::string& text) const
{
    std::string result = text;
    std::size_t at = 0;
    for (;;) {
        const std::size_t open = result.find('%', at);
        const std::size_t close = open == std::string::npos ? open : result.find('%', open + 1);
        if (close == std::string::npos)
            return result;
        const std::string token = result.substr(open, close - open + 1);
        // Every %% in the whole result turns into %, including any before open or inside values
        // inserted earlier.
        if (token == "%%") {
            for (std::size_t pair = result.find("%%"); pair != std::string::npos; pair = result.find("%%", pair + 1))
                result.replace(pair, 2, "%");
            at = open + 1;
            continue;
        }
        const std::string value = Get(token.substr(1, token.size() - 2));
        if (value.empty()) {
            // An unknown name keeps both percent signs and the scan resumes after them.
            at = close + 1;
            continue;
        }
        // Every occurrence goes; the scan resumes after the one it found,
        // which earlier occurrences (inside values inserted before) shift.
        std::size_t found = open;
        for (std::size_t hit = result.find(token); hit != std::string::npos; hit = result.find(token, hit)) {
            result.replace(hit, token.size(), value);
            if (hit < found)
                found = found + value.size() - token.size();
            // Skipping past the inserted value keeps a value that contains the token from being
            // expanded again.
            hit += value.size();
        }
        // "%A%-%A%" with A=xy becomes "xy-xy": found stays 0 and the scan resumes at 2, where no %
        // is left.
        at = found + value.size();
    }
}

const std::vector<std::string>& EnvVars::GetBlock()
{
    // Built only when missing; any Set and every load drop it.
    if (!m_block) {
        m_block.emplace();
        m_block->reserve(m_map.size());
        for (const auto& [name, value] : m_map)
            m_block->push_back(name + "=" + value);
    }
    return *m_block;
}

void EnvVars::FreeBlock()
{
    m_block.reset();
}
