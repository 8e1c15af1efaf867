/*
 * Turns a record of extracted copies into text and back: a fixed first line, then one "key value"
 * line per field, with repeated user and copy lines. Parse rejects any other first line, skips
 * unknown keys and bad copy lines, and a later owner, archive, file or writer line overrides an
 * earlier one.
 */
#include "filelist/virtual/ZQCopyRecord.h"

#include <charconv>
#include <sstream>

namespace {

constexpr const char* kFirstLine = "zqy copies 1";
constexpr const char* kSuffix = ".copies";

// "owner x" ⇒ ("owner", "x"); a line without a blank ⇒ (line, "").
std::pair<std::string, std::string> KeyAndValue(const std::string& line)
{
    // Only the first blank splits, so a value such as a path may hold blanks.
    const std::size_t blank = line.find(' ');
    if (blank == std::string::npos)
        return {line, {}};
    return {line.substr(0, blank), line.substr(blank + 1)};
}

// Reads a decimal number and the blank after it from the front of `text`.
bool TakeNumber(std::string_view& text, std::uint64_t& number)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // A number must be followed by a blank: "12" at the end of the text, "12x" or an out-of-range
    // value all fail.
    if (error != std::errc() || end == text.data() + text.size() || *end != ' ')
        return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()) + 1);
    return true;
}

}  // namespace

std::string ZQCopyRecord::Format() const
{
    std::ostringstream out;
    out << kFirstLine << "\n";
    out << "owner " << owner << "\n";
    out << "archive " << archive << "\n";
    out << "file " << file << "\n";
    if (!writer.empty())
        out << "writer " << writer << "\n";
    for (const std::string& user : users)
        out << "user " << user << "\n";
    for (const Copy& copy : copies)
        out << "copy " << copy.state.writeTime << " " << copy.state.size << " " << copy.saved << " " << copy.name << "\n";
    return out.str();
}

std::optional<ZQCopyRecord> ZQCopyRecord::Parse(const std::string& text)
{
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kFirstLine)
        return std::nullopt;
    ZQCopyRecord record;
    while (std::getline(in, line)) {
        const auto [key, value] = KeyAndValue(line);
        if (key == "owner") {
            record.owner = value;
        } else if (key == "archive") {
            record.archive = value;
        } else if (key == "file") {
            record.file = value;
        } else if (key == "writer") {
            record.writer = value;
        } else if (key == "user") {
            record.users.push_back(value);
        } else if (key == "copy") {
            Copy copy;
            std::string_view rest(value);
            // A copy line with a bad number or no name is dropped: "5 7 0 " leaves rest empty.
            if (TakeNumber(rest, copy.state.writeTime) && TakeNumber(rest, copy.state.size) &&
                TakeNumber(rest, copy.saved) && !rest.empty()) {
                copy.name = rest;
                record.copies.push_back(std::move(copy));
            }
        }
    }
    return record;
}

std::string ZQCopyRecord::PathFor(const std::string& folder)
{
    return folder + kSuffix;
}

std::string ZQCopyRecord::FolderOf(const std::string& record)
{
    const std::string suffix(kSuffix);
    // A path that is only the suffix, or lacks it, names no folder and yields empty.
    if (record.size() <= suffix.size() || !record.ends_with(suffix))
        return {};
    return record.substr(0, record.size() - suffix.size());
}
