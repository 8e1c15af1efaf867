#include "common/text/ZQTextWidth.h"

#include "platform/UnicodeApi.h"
#include "platform/CodePageApi.h"

#include <algorithm>
#include <array>
#include <limits>
#include <mutex>

namespace {

struct CodeRange {
    char32_t first;
    char32_t last;
};

// East Asian Wide (W) and Fullwidth (F) characters of Unicode 14, with the
// unassigned code points that default to Wide (CJK ideograph blocks and
// planes 2 and 3).
constexpr CodeRange kWideRanges[] = {
    {0x1100, 0x115F}, {0x231A, 0x231B}, {0x2329, 0x232A}, {0x23E9, 0x23EC}, {0x23F0, 0x23F0},
    {0x23F3, 0x23F3}, {0x25FD, 0x25FE}, {0x2614, 0x2615}, {0x2648, 0x2653}, {0x267F, 0x267F},
    {0x2693, 0x2693}, {0x26A1, 0x26A1}, {0x26AA, 0x26AB}, {0x26BD, 0x26BE}, {0x26C4, 0x26C5},
    {0x26CE, 0x26CE}, {0x26D4, 0x26D4}, {0x26EA, 0x26EA}, {0x26F2, 0x26F3}, {0x26F5, 0x26F5},
    {0x26FA, 0x26FA}, {0x26FD, 0x26FD}, {0x2705, 0x2705}, {0x270A, 0x270B}, {0x2728, 0x2728},
    {0x274C, 0x274C}, {0x274E, 0x274E}, {0x2753, 0x2755}, {0x2757, 0x2757}, {0x2795, 0x2797},
    {0x27B0, 0x27B0}, {0x27BF, 0x27BF}, {0x2B1B, 0x2B1C}, {0x2B50, 0x2B50}, {0x2B55, 0x2B55},
    {0x2E80, 0x2E99}, {0x2E9B, 0x2EF3}, {0x2F00, 0x2FD5}, {0x2FF0, 0x2FFB}, {0x3000, 0x303E},
    {0x3041, 0x3096}, {0x3099, 0x30FF}, {0x3105, 0x312F}, {0x3131, 0x318E}, {0x3190, 0x31E3},
    {0x31F0, 0x321E}, {0x3220, 0x3247}, {0x3250, 0x4DBF}, {0x4E00, 0xA48C}, {0xA490, 0xA4C6},
    {0xA960, 0xA97C}, {0xAC00, 0xD7A3}, {0xF900, 0xFAFF}, {0xFE10, 0xFE19}, {0xFE30, 0xFE52},
    {0xFE54, 0xFE66}, {0xFE68, 0xFE6B}, {0xFF01, 0xFF60}, {0xFFE0, 0xFFE6}, {0x16FE0, 0x16FE4},
    {0x16FF0, 0x16FF1}, {0x17000, 0x187F7}, {0x18800, 0x18CD5}, {0x18D00, 0x18D08}, {0x1AFF0, 0x1AFF3},
    {0x1AFF5, 0x1AFFB}, {0x1AFFD, 0x1AFFE}, {0x1B000, 0x1B122}, {0x1B150, 0x1B152}, {0x1B164, 0x1B167},
    {0x1B170, 0x1B2FB}, {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A},
    {0x1F200, 0x1F202}, {0x1F210, 0x1F23B}, {0x1F240, 0x1F248}, {0x1F250, 0x1F251}, {0x1F260, 0x1F265},
    {0x1F300, 0x1F320}, {0x1F32D, 0x1F335}, {0x1F337, 0x1F37C}, {0x1F37E, 0x1F393}, {0x1F3A0, 0x1F3CA},
    {0x1F3CF, 0x1F3D3}, {0x1F3E0, 0x1F3F0}, {0x1F3F4, 0x1F3F4}, {0x1F3F8, 0x1F43E}, {0x1F440, 0x1F440},
    {0x1F442, 0x1F4FC}, {0x1F4FF, 0x1F53D}, {0x1F54B, 0x1F54E}, {0x1F550, 0x1F567}, {0x1F57A, 0x1F57A},
    {0x1F595, 0x1F596}, {0x1F5A4, 0x1F5A4}, {0x1F5FB, 0x1F64F}, {0x1F680, 0x1F6C5}, {0x1F6CC, 0x1F6CC},
    {0x1F6D0, 0x1F6D2}, {0x1F6D5, 0x1F6D7}, {0x1F6DD, 0x1F6DF}, {0x1F6EB, 0x1F6EC}, {0x1F6F4, 0x1F6FC},
    {0x1F7E0, 0x1F7EB}, {0x1F7F0, 0x1F7F0}, {0x1F90C, 0x1F93A}, {0x1F93C, 0x1F945}, {0x1F947, 0x1F9FF},
    {0x1FA70, 0x1FA74}, {0x1FA78, 0x1FA7C}, {0x1FA80, 0x1FA86}, {0x1FA90, 0x1FAAC}, {0x1FAB0, 0x1FABA},
    {0x1FAC0, 0x1FAC5}, {0x1FAD0, 0x1FAD9}, {0x1FAE0, 0x1FAE7}, {0x1FAF0, 0x1FAF6}, {0x20000, 0x2FFFD},
    {0x30000, 0x3FFFD},
};

bool IsEastAsianWide(char32_t code)
{
    const auto* range = std::upper_bound(std::begin(kWideRanges), std::end(kWideRanges), code,
                                         [](char32_t c, const CodeRange& r) { return c < r.first; });
    return range != std::begin(kWideRanges) && code <= (range - 1)->last;
}

// Columns of every BMP code point (CP932 encodes nothing beyond it), asked
// of the converter so that the answer equals what the codec writes. Each
// block of 256 code points is filled the first time a character of it is
// measured: the program's start measures a few texts, and filling all 256
// blocks at once costs more than the rest of reading the settings.
class BmpWidthTable {
public:
    int Columns(char32_t code) const
    {
        const std::size_t block = code >> 8;
        std::call_once(m_filled[block], [&] { Fill(block); });
        return m_columns[code];
    }

private:
    void Fill(std::size_t block) const
    {
        plat::CodePageConverter toCp932("CP932", "UTF-8");
        std::string utf8;
        std::string cp932;
        for (char32_t code = static_cast<char32_t>(block << 8); code < ((block + 1) << 8); ++code) {
            m_columns[code] = IsEastAsianWide(code) ? 2 : 1;
            if (code >= 0xD800 && code <= 0xDFFF)
                continue;
            utf8.clear();
            cp932.clear();
            plat::AppendUtf8(utf8, code);
            std::string_view in = utf8;
            if (toCp932.Append(in, cp932) && !cp932.empty() && cp932.size() <= 2)
                m_columns[code] = static_cast<unsigned char>(cp932.size());
            else
                toCp932.Reset();
        }
    }

    mutable std::array<std::once_flag, 0x100> m_filled;
    mutable std::array<unsigned char, 0x10000> m_columns;
};

const BmpWidthTable& WidthTable()
{
    static const BmpWidthTable table{};
    return table;
}

int ColumnsOf(const BmpWidthTable& table, char32_t code)
{
    if (code < 0x10000)
        return table.Columns(code);
    return IsEastAsianWide(code) ? 2 : 1;
}

// How far whole characters reach while they fit in `limit` columns.
struct FitResult {
    std::size_t offset;
    int columns;
};

FitResult Fit(std::string_view text, int limit)
{
    const BmpWidthTable& table = WidthTable();
    std::size_t offset = 0;
    int columns = 0;
    while (offset < text.size()) {
        if (static_cast<unsigned char>(text[offset]) < 0x80) {
            if (columns == limit)
                break;
            ++columns;
            ++offset;
            continue;
        }
        const plat::Utf8Char c = plat::DecodeUtf8(text, offset);
        const int width = c.valid ? ColumnsOf(table, c.code) : 1;
        if (width > limit - columns)
            break;
        columns += width;
        offset += c.length;
    }
    return {offset, columns};
}

}  // namespace

ZQTextWidth::Char ZQTextWidth::CharAt(std::string_view text, std::size_t offset)
{
    const plat::Utf8Char c = plat::DecodeUtf8(text, offset);
    return {c.code, c.length, c.valid ? ColumnsOf(WidthTable(), c.code) : 1, c.valid};
}

int ZQTextWidth::CharColumns(char32_t code)
{
    return ColumnsOf(WidthTable(), code);
}

int ZQTextWidth::Columns(std::string_view text)
{
    return Fit(text, std::numeric_limits<int>::max()).columns;
}

std::size_t ZQTextWidth::OffsetOfColumn(std::string_view text, int column)
{
    return Fit(text, std::max(column, 0)).offset;
}

std::string ZQTextWidth::Pad(std::string_view text, int width)
{
    std::string result(text);
    const int columns = Columns(text);
    if (columns < width)
        result.append(static_cast<std::size_t>(width - columns), ' ');
    return result;
}

std::string ZQTextWidth::Cut(std::string_view text, int width)
{
    const FitResult fit = Fit(text, std::max(width, 0));
    std::string result(text.substr(0, fit.offset));
    // Only a double-width character can stop the walk one column short.
    if (fit.offset < text.size() && fit.columns < width)
        result += ' ';
    return result;
}

std::string ZQTextWidth::PadOrCut(std::string_view text, int width)
{
    return Cut(Pad(text, width), width);
}

std::size_t ZQTextWidth::NextChar(std::string_view text, std::size_t offset)
{
    if (offset >= text.size())
        return text.size();
    return offset + plat::DecodeUtf8(text, offset).length;
}

std::string ZQTextWidth::CutToBytes(std::string_view text, std::size_t limit)
{
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t next = NextChar(text, end);
        if (next > limit)
            break;
        end = next;
    }
    return std::string(text.substr(0, end));
}

std::size_t ZQTextWidth::PrevChar(std::string_view text, std::size_t offset)
{
    offset = std::min(offset, text.size());
    if (offset == 0)
        return 0;
    // A valid character that ends at `offset` starts at the nearest byte
    // that is not a continuation byte, at most four bytes back; when no
    // such character ends there, the last byte stands alone.
    std::size_t start = offset - 1;
    while (start > 0 && offset - start < 4 && plat::IsUtf8Continuation(static_cast<unsigned char>(text[start])))
        --start;
    const plat::Utf8Char c = plat::DecodeUtf8(text, start);
    return c.valid && start + c.length == offset ? start : offset - 1;
}
