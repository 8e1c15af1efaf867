/*
 * Reads and writes the text form of a registry file under the single root HKEY_CURRENT_USER.
 * Parser walks the text one logical line at a time, joining continued hex lines. Key lines choose
 * the RegKey that the following value lines fill. Anything it cannot read sets damaged and is
 * skipped rather than ending the parse. FormatRegFile writes the header, a blank line and each key
 * with its values, quoting text the way TakeQuoted reads it back.
 */
#include "platform/detail/RegFile.h"

#include "platform/Registry.h"

#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

namespace plat::detail {
namespace {

constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";
constexpr std::string_view kOldHeader = "REGEDIT4";
constexpr std::string_view kRootName = "HKEY_CURRENT_USER";

std::string_view Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool StartsFolded(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && FoldAscii(text.substr(0, prefix.size())) == FoldAscii(prefix);
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/// 1 to 8 hex digits, the whole text.
std::optional<DWORD> ParseHexNumber(std::string_view text)
{
    // More than 8 digits is refused, as the shift would push high digits out; "ff" gives 255,
    // "1ff" gives 511.
    if (text.empty() || text.size() > 8)
        return std::nullopt;
    DWORD number = 0;
    for (char c : text) {
        const int digit = HexDigit(c);
        if (digit < 0)
            return std::nullopt;
        number = number << 4 | static_cast<DWORD>(digit);
    }
    return number;
}

/// "01,ff, 2a" => bytes; blanks around the bytes are allowed, "" is no bytes.
std::optional<std::string> ParseHexBytes(std::string_view text)
{
    std::string bytes;
    text = Trim(text);
    while (!text.empty()) {
        const auto comma = text.find(',');
        const std::string_view item = Trim(text.substr(0, comma));
        // Each item must be one byte: "1ff" would otherwise parse as 511 and be cut to a char.
        if (item.size() > 2)
            return std::nullopt;
        const auto byte = ParseHexNumber(item);
        if (!byte)
            return std::nullopt;
        bytes += static_cast<char>(*byte);
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
        // A trailing comma with nothing after it, as in "01,", is refused rather than read as
        // shorter data.
        if (Trim(text).empty())
            return std::nullopt;
    }
    return bytes;
}

/// Reads a quoted text at the start of `rest` and removes it from `rest`.
/// \\ and \" are escapes; any other backslash stands for itself, so a path
/// typed by hand with single backslashes still reads as meant.
std::optional<std::string> TakeQuoted(std::string_view* rest)
{
    if (rest->empty() || rest->front() != '"')
        return std::nullopt;
    std::string text;
    for (std::size_t i = 1; i < rest->size(); ++i) {
        const char c = (*rest)[i];
        if (c == '"') {
            rest->remove_prefix(i + 1);
            return text;
        }
        // "a\"b" reads as a"b, and "C:\dir" reads as C:\dir since \d is no escape; a text without
        // its closing quote gives nullopt.
        if (c == '\\' && i + 1 < rest->size() && ((*rest)[i + 1] == '\\' || (*rest)[i + 1] == '"'))
            ++i;
        text += (*rest)[i];
    }
    return std::nullopt;
}

struct TypedData {
    DWORD type = 0;
    std::string bytes;
};

std::optional<TypedData> ParseData(std::string_view data)
{
    data = Trim(data);
    if (!data.empty() && data.front() == '"') {
        auto text = TakeQuoted(&data);
        // Anything left after the closing quote makes the line unreadable instead of being
        // ignored.
        if (!text || !Trim(data).empty())
            return std::nullopt;
        return TypedData{REG_SZ, std::move(*text)};
    }
    // Prefixes compare without regard to ASCII case, so DWORD: and HEX( read too.
    if (StartsFolded(data, "dword:")) {
        const auto number = ParseHexNumber(data.substr(6));
        if (!number)
            return std::nullopt;
        return TypedData{REG_DWORD, RegDwordBytes(*number)};
    }
    DWORD type = REG_BINARY;
    if (StartsFolded(data, "hex(")) {
        const auto close = data.find(')');
        if (close == std::string_view::npos)
            return std::nullopt;
        // The type inside the parentheses is itself hex: hex(2):41,00 gives type 2 with the bytes
        // 41 and 00.
        const auto number = ParseHexNumber(data.substr(4, close - 4));
        if (!number)
            return std::nullopt;
        type = *number;
        data.remove_prefix(close + 1);
    } else if (StartsFolded(data, "hex")) {
        data.remove_prefix(3);
    } else {
        return std::nullopt;
    }
    if (data.empty() || data.front() != ':')
        return std::nullopt;
    auto bytes = ParseHexBytes(data.substr(1));
    if (!bytes)
        return std::nullopt;
    return TypedData{type, std::move(*bytes)};
}

/// `text` without its trailing blanks and carriage returns.
std::string_view TrimEnd(std::string_view text)
{
    const auto last = text.find_last_not_of(" \t\r");
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

class Parser {
public:
    explicit Parser(std::string_view text) : m_text(text) {}

    RegFileContents Run()
    {
        static constexpr std::string_view kBom = "\xEF\xBB\xBF";
        if (m_text.substr(0, kBom.size()) == kBom)
            m_text.remove_prefix(kBom.size());
        // "dword:0000000" or "hex:01,0" would read as another value.
        if (!m_text.empty() && !TrimEnd(m_text).ends_with('\n')) {
            m_result.damaged = true;
            // Only complete lines are parsed: a partial last line is dropped, and text with no
            // newline at all becomes empty (rfind gives npos, and npos + 1 is 0).
            m_text = m_text.substr(0, m_text.rfind('\n') + 1);
        }
        std::string line;
        bool first = true;
        while (NextLine(&line)) {
            // The header counts only as the first logical line; a file starting with anything else
            // is marked damaged, but its keys and values are still read.
            if (first && (line == kHeader || line == kOldHeader)) {
                first = false;
                // Every writer puts a blank line after the header: a file
                // without one stops where a cut left it.
                if (!NextPhysicalLineIsBlank())
                    m_result.damaged = true;
                continue;
            }
            if (first)
                m_result.damaged = true;
            first = false;
            if (line.front() == '[')
                KeyLine(line);
            else
                ValueLine(line);
        }
        return std::move(m_result);
    }

private:
    /// The next line that is neither blank nor a comment, trimmed, with hex
    /// data continued on the following lines joined to it.
    bool NextLine(std::string* line)
    {
        line->clear();
        while (!m_text.empty()) {
            const std::string_view piece = Trim(TakePhysicalLine());
            // Blank lines and ';' comments are skipped only before a logical line begins; a
            // continued hex line ends at the first piece without a trailing backslash.
            if (line->empty() && (piece.empty() || piece.front() == ';'))
                continue;
            if (!piece.empty() && piece.back() == '\\' && IsHexContinuation(*line, piece)) {
                line->append(piece.substr(0, piece.size() - 1));
                continue;
            }
            line->append(piece);
            return true;
        }
        return !line->empty();
    }

    bool NextPhysicalLineIsBlank() const
    {
        const auto end = m_text.find('\n');
        // False at the end of the text, where no line break is left to end a blank line.
        return end != std::string_view::npos && Trim(m_text.substr(0, end)).empty();
    }

    std::string_view TakePhysicalLine()
    {
        const auto end = m_text.find('\n');
        const std::string_view piece = m_text.substr(0, end);
        m_text.remove_prefix(end == std::string_view::npos ? m_text.size() : end + 1);
        return piece;
    }

    /// A trailing backslash continues a line only after a comma of hex
    /// data, so that a broken text value cannot swallow the next key.
    static bool IsHexContinuation(std::string_view sofar, std::string_view piece)
    {
        const std::string_view body = Trim(piece.substr(0, piece.size() - 1));
        if (body.empty() || body.back() != ',')
            return false;
        // With nothing joined yet, the piece itself is the start of the line.
        const std::string_view whole = sofar.empty() ? piece : sofar;
        return whole.front() != '[' && whole.find("=hex") != std::string_view::npos;
    }

    void KeyLine(std::string_view line)
    {
        // Cleared first, so values under a key that cannot be read are dropped rather than landing
        // in the previous key.
        m_current = nullptr;
        const auto close = line.rfind(']');
        std::vector<std::string> names;
        // The path must end at the closing bracket and begin with the root name, compared without
        // ASCII case. The root is then removed and the rest passed to CreatePath.
        if (close != line.size() - 1 || !SplitKeyPath(line.substr(1, close - 1), &names) || names.empty() ||
            FoldAscii(names.front()) != FoldAscii(kRootName) || names.size() - 1 > kMaxKeyDepth) {
            m_result.damaged = true;
            return;
        }
        names.erase(names.begin());
        m_current = &m_result.root.CreatePath(names);
    }

    void ValueLine(std::string_view line)
    {
        std::string name;
        // '@' stands for the default value, which is stored with an empty name.
        if (line.front() == '@') {
            line.remove_prefix(1);
        } else {
            auto quoted = TakeQuoted(&line);
            if (!quoted) {
                m_result.damaged = true;
                return;
            }
            name = std::move(*quoted);
        }
        line = Trim(line);
        auto data = line.empty() || line.front() != '=' ? std::nullopt : ParseData(line.substr(1));
        // A value before any readable key has nowhere to go and is dropped.
        if (!m_current || !data) {
            m_result.damaged = true;
            return;
        }
        m_current->SetValue(name, data->type, std::move(data->bytes));
    }

    std::string_view m_text;
    RegFileContents m_result;
    RegKey* m_current = nullptr;
};

std::string Quoted(std::string_view text)
{
    std::string quoted = "\"";
    for (char c : text) {
        // Every backslash is doubled, even where TakeQuoted would accept it single, so the text
        // reads back as it was.
        if (c == '\\' || c == '"')
            quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

std::string HexBytes(std::string_view bytes)
{
    std::string text;
    char byte[4];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The buffer holds ",ff" and its NUL; the bytes 01 and FF give "01,ff".
        std::snprintf(byte, sizeof byte, i == 0 ? "%02x" : ",%02x", static_cast<unsigned char>(bytes[i]));
        text += byte;
    }
    return text;
}

std::string FormatData(const RegValue& value)
{
    // Text holding NUL, CR or LF cannot stand on one quoted line, so it is written as hex(type)
    // bytes; so is a DWORD whose data is not four bytes.
    const bool plainText = value.data.find_first_of(std::string_view("\0\r\n", 3)) == std::string::npos;
    if (value.type == REG_SZ && plainText)
        return Quoted(value.data);
    char prefix[32];
    if (value.type == REG_DWORD && value.data.size() == 4) {
        std::snprintf(prefix, sizeof prefix, "dword:%08x", RegDwordFromBytes(value.data));
        return prefix;
    }
    if (value.type == REG_BINARY)
        return "hex:" + HexBytes(value.data);
    std::snprintf(prefix, sizeof prefix, "hex(%x):", value.type);
    return prefix + HexBytes(value.data);
}

void FormatKey(const RegKey& key, const std::string& path, bool isRoot, std::string* out)
{
    // The root gets a section only when it holds values itself; every section ends with a blank
    // line.
    if (!isRoot || !key.Values().empty()) {
        *out += '[' + path + "]\n";
        for (const RegValue& value : key.Values())
            *out += (value.name.empty() ? std::string("@") : Quoted(value.name)) + '=' + FormatData(value) + '\n';
        *out += '\n';
    }
    for (std::size_t i = 0; i < key.SubkeyCount(); ++i) {
        const RegKey* sub = key.SubkeyAt(i);
        // Names are joined with backslashes: subkey B of A under the root is written as
        // [HKEY_CURRENT_USER\A\B].
        FormatKey(*sub, path + '\\' + sub->Name(), false, out);
    }
}

}  // namespace

RegFileContents ParseRegFile(std::string_view text)
{
    return Parser(text).Run();
}

std::string FormatRegFile(const RegKey& root)
{
    // The blank line after the header is what the parser checks to tell a whole file from a cut
    // one.
    std::string text = std::string(kHeader) + "\n\n";
    FormatKey(root, std::string(kRootName), true, &text);
    return text;
}

}  // namespace plat::detail
