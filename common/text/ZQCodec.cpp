#include "common/text/ZQCodec.h"

#include "platform/CodePageApi.h"
#include "platform/LastError.h"
#include "platform/UnicodeApi.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

namespace {

enum ConverterId { kCp932ToUtf8, kEucJpToUtf8, kUtf8ToCp932, kUtf8ToEucJp, kConverterCount };

// The Microsoft variant of EUC-JP maps as CP932 does (～ to U+FF5E, the NEC
// row 13 and the IBM extensions), where plain EUC-JP would turn the same
// character into different code points depending on the file it came from.
constexpr const char* kCp932 = "CP932";
constexpr const char* kEucJp = "EUC-JP-MS";
constexpr const char* kUtf8 = "UTF-8";

// Opening a descriptor costs more than converting a short line, and the
// text viewer decodes line by line: each thread keeps one per direction.
plat::CodePageConverter& Converter(ConverterId id)
{
    static constexpr std::array<std::array<const char*, 2>, kConverterCount> kNames = {{
        {kUtf8, kCp932}, {kUtf8, kEucJp}, {kCp932, kUtf8}, {kEucJp, kUtf8},
    }};
    thread_local std::array<std::unique_ptr<plat::CodePageConverter>, kConverterCount> cache;
    std::unique_ptr<plat::CodePageConverter>& slot = cache[id];
    if (!slot)
        slot = std::make_unique<plat::CodePageConverter>(kNames[id][0], kNames[id][1]);
    slot->Reset();
    return *slot;
}

unsigned char Byte(std::string_view bytes, std::size_t index)
{
    return static_cast<unsigned char>(bytes[index]);
}

bool IsShiftJisLead(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

bool IsShiftJisTrail(unsigned char b)
{
    return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

bool IsEucByte(unsigned char b)
{
    return b >= 0xA1 && b <= 0xFE;
}

// Length of the undecodable unit at the front: a well-formed double-byte
// code that the table lacks goes as a whole, so its trail byte does not
// show up as a stray ASCII character.
std::size_t BadShiftJisUnit(std::string_view bytes)
{
    return bytes.size() >= 2 && IsShiftJisLead(Byte(bytes, 0)) && IsShiftJisTrail(Byte(bytes, 1)) ? 2 : 1;
}

std::size_t BadEucJpUnit(std::string_view bytes)
{
    const unsigned char lead = Byte(bytes, 0);
    if (lead == 0x8F)
        return bytes.size() >= 3 && IsEucByte(Byte(bytes, 1)) && IsEucByte(Byte(bytes, 2)) ? 3 : 1;
    if (lead == 0x8E || IsEucByte(lead))
        return bytes.size() >= 2 && IsEucByte(Byte(bytes, 1)) ? 2 : 1;
    return 1;
}

// What iconv makes of the bytes at the front of the input, learnt from it
// once per thread and byte (or pair of bytes): converting byte by byte with
// iconv costs a call and a reset at each invalid byte, which made binary
// files crawl. CP932 and EUC-JP-MS are stateless, so what a character
// converts to does not depend on the text before it.
struct Learnt {
    /// kIncomplete: the bytes begin a longer code; kSlow: asked of iconv
    /// each time (a code of three bytes, or one that makes a long text).
    enum Kind : std::uint8_t { kUnknown, kValid, kInvalid, kIncomplete, kSlow };
    Kind kind = kUnknown;
    std::uint8_t length = 0;
    std::array<char, 6> utf8{};
};

struct LearntTable {
    std::array<Learnt, 256> single;
    /// The bytes that decode to themselves; known from the start.
    std::array<bool, 256> plain{};
    /// By lead byte and second byte, for lead bytes that need more.
    std::array<std::unique_ptr<std::array<Learnt, 256>>, 256> pairs;
};

Learnt Learn(ConverterId id, std::string_view bytes)
{
    plat::CodePageConverter& converter = Converter(id);
    std::string out;
    std::string_view in = bytes;
    bool cutShort = false;
    const bool done = converter.Append(in, out, &cutShort);
    const bool untranslatable = !done && in.size() == bytes.size() &&
                                plat::GetLastError() == plat::ERROR_NO_UNICODE_TRANSLATION;
    Learnt learnt;
    if (done && out.size() <= learnt.utf8.size()) {
        learnt.kind = Learnt::kValid;
        learnt.length = static_cast<std::uint8_t>(out.size());
        std::copy(out.begin(), out.end(), learnt.utf8.begin());
    } else if (untranslatable && !cutShort) {
        learnt.kind = Learnt::kInvalid;
    } else if (untranslatable && cutShort) {
        learnt.kind = Learnt::kIncomplete;
    } else {
        learnt.kind = Learnt::kSlow;
    }
    return learnt;
}

const Learnt& LearntFor(ConverterId id, LearntTable& table, std::string_view bytes)
{
    const unsigned char lead = Byte(bytes, 0);
    Learnt& single = table.single[lead];
    if (single.kind == Learnt::kUnknown)
        single = Learn(id, bytes.substr(0, 1));
    if (single.kind != Learnt::kIncomplete || bytes.size() < 2)
        return single;
    std::unique_ptr<std::array<Learnt, 256>>& pairs = table.pairs[lead];
    if (!pairs)
        pairs = std::make_unique<std::array<Learnt, 256>>();
    Learnt& pair = (*pairs)[Byte(bytes, 1)];
    if (pair.kind == Learnt::kUnknown)
        pair = Learn(id, bytes.substr(0, 2));
    return pair;
}

// The slow way for what the tables do not hold (three-byte codes): iconv
// on the unit at the front. Answers the bytes used.
std::size_t DecodeOneSlowly(ConverterId id, std::string_view bytes, std::string_view substitute,
                            std::size_t (*badUnit)(std::string_view), std::string& out)
{
    constexpr std::size_t kLongestCode = 3;
    std::string_view in = bytes.substr(0, kLongestCode);
    const std::size_t before = in.size();
    if (Converter(id).Append(in, out) || in.size() < before)
        return before - in.size();
    out += substitute;
    return badUnit(bytes);
}

std::string DecodeWith(ConverterId id, std::string_view bytes, std::string_view substitute,
                       std::size_t (*badUnit)(std::string_view))
{
    thread_local std::array<std::unique_ptr<LearntTable>, kConverterCount> tables;
    std::unique_ptr<LearntTable>& table = tables[id];
    if (!table) {
        table = std::make_unique<LearntTable>();
        for (unsigned b = 0; b < 256; ++b) {
            const char c = static_cast<char>(b);
            const Learnt& learnt = LearntFor(id, *table, std::string_view(&c, 1));
            table->plain[b] = learnt.kind == Learnt::kValid && learnt.length == 1 && learnt.utf8[0] == c;
        }
    }
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    std::size_t i = 0;
    while (i < bytes.size()) {
        // Runs of bytes that stand for themselves go in one piece.
        const std::size_t run = i;
        while (i < bytes.size() && table->plain[Byte(bytes, i)])
            ++i;
        out.append(bytes.substr(run, i - run));
        if (i == bytes.size())
            break;
        const std::string_view rest = bytes.substr(i);
        // Every byte alone is learnt from the start: only a lead byte looks further.
        const Learnt& single = table->single[Byte(rest, 0)];
        const Learnt& learnt = single.kind == Learnt::kIncomplete ? LearntFor(id, *table, rest) : single;
        if (learnt.kind == Learnt::kValid) {
            out.append(learnt.utf8.data(), learnt.length);
            i += &learnt == &single ? 1 : 2;
        } else if (learnt.kind == Learnt::kInvalid || (learnt.kind == Learnt::kIncomplete && rest.size() < 2)) {
            // A lead byte at the very end is as invalid as a stray one.
            out += substitute;
            i += badUnit(rest);
        } else {
            i += DecodeOneSlowly(id, rest, substitute, badUnit, out);
        }
    }
    return out;
}

// Keeps valid characters; each byte of an invalid sequence becomes
// `substitute`.
std::string CleanUtf8(std::string_view text, std::string_view substitute)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t offset = 0; offset < text.size();) {
        const plat::Utf8Char c = plat::DecodeUtf8(text, offset);
        if (c.valid)
            out.append(text.substr(offset, c.length));
        else
            out += substitute;
        offset += c.length;
    }
    return out;
}

std::string EncodeWith(ConverterId id, std::string_view text)
{
    const std::string clean = CleanUtf8(text, "?");
    std::string_view rest = clean;
    plat::CodePageConverter& converter = Converter(id);
    std::string out;
    out.reserve(clean.size());
    while (!rest.empty() && !converter.Append(rest, out)) {
        converter.Reset();
        out += '?';
        rest.remove_prefix(plat::DecodeUtf8(rest, 0).length);
    }
    return out;
}

enum class JisMode { Ascii, Kanji, Kana };

constexpr char kEsc = '\x1B';

// The escape sequences at the front of `bytes` that JIS text uses; 0 when
// there is none.
std::size_t JisEscape(std::string_view bytes, JisMode& mode)
{
    static constexpr struct {
        std::string_view sequence;
        JisMode mode;
    } kEscapes[] = {
        {"\x1B(B", JisMode::Ascii}, {"\x1B(J", JisMode::Ascii}, {"\x1B$@", JisMode::Kanji},
        {"\x1B$B", JisMode::Kanji}, {"\x1B(I", JisMode::Kana},
    };
    for (const auto& escape : kEscapes) {
        if (bytes.starts_with(escape.sequence)) {
            mode = escape.mode;
            return escape.sequence.size();
        }
    }
    return 0;
}

bool IsJisByte(unsigned char b)
{
    return b >= 0x21 && b <= 0x7E;
}

// JIS is read into CP932 bytes (double-byte codes by the JIS to Shift_JIS
// arithmetic, half-width katakana by setting the high bit) and decoded as
// CP932, so it maps exactly as Shift_JIS text does, NEC row 13 included.
std::string DecodeJis(std::string_view bytes, std::string_view substitute)
{
    std::string out;
    std::string cp932;
    const auto putBad = [&] {
        out += ZQCodec::Decode(ZQCodec::Encoding::ShiftJis, cp932, substitute);
        cp932.clear();
        out += substitute;
    };
    JisMode mode = JisMode::Ascii;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char b = Byte(bytes, i);
        if (b == 0x1B) {
            const std::size_t length = JisEscape(bytes.substr(i), mode);
            if (length == 0)
                putBad();
            i += length == 0 ? 1 : length;
        } else if (b >= 0x80) {
            putBad();
            ++i;
        } else if (!IsJisByte(b) || mode == JisMode::Ascii) {
            cp932 += static_cast<char>(b);  // blanks and controls in every mode
            ++i;
        } else if (mode == JisMode::Kana) {
            if (b <= 0x5F)
                cp932 += static_cast<char>(b | 0x80);
            else
                putBad();
            ++i;
        } else if (i + 1 < bytes.size() && IsJisByte(Byte(bytes, i + 1))) {
            const unsigned code = ZQCodec::JisToShiftJis((b << 8) | Byte(bytes, i + 1));
            cp932 += static_cast<char>(code >> 8);
            cp932 += static_cast<char>(code & 0xFF);
            i += 2;
        } else {
            putBad();
            ++i;
        }
    }
    out += ZQCodec::Decode(ZQCodec::Encoding::ShiftJis, cp932, substitute);
    return out;
}

void SwitchJisMode(JisMode& mode, JisMode wanted, std::string& out)
{
    static constexpr std::string_view kAscii = "\x1B(B";
    static constexpr std::string_view kKanji = "\x1B$B";
    static constexpr std::string_view kKana = "\x1B(I";
    if (mode == wanted)
        return;
    mode = wanted;
    out += wanted == JisMode::Ascii ? kAscii : wanted == JisMode::Kanji ? kKanji : kKana;
}

std::string EncodeJis(std::string_view text)
{
    const std::string cp932 = EncodeWith(kUtf8ToCp932, text);
    std::string out;
    JisMode mode = JisMode::Ascii;
    for (std::size_t i = 0; i < cp932.size();) {
        const unsigned char b = Byte(cp932, i);
        if (b < 0x80) {
            SwitchJisMode(mode, JisMode::Ascii, out);
            out += static_cast<char>(b);
            ++i;
        } else if (b >= 0xA1 && b <= 0xDF) {
            SwitchJisMode(mode, JisMode::Kana, out);
            out += static_cast<char>(b & 0x7F);
            ++i;
        } else {
            const unsigned jis = i + 1 < cp932.size() ? ZQCodec::ShiftJisToJis((b << 8) | Byte(cp932, i + 1)) : 0;
            if (jis != 0) {
                SwitchJisMode(mode, JisMode::Kanji, out);
                out += static_cast<char>(jis >> 8);
                out += static_cast<char>(jis & 0xFF);
            } else {
                // The user-defined and IBM rows (lead byte 0xF0 on) have no JIS code.
                SwitchJisMode(mode, JisMode::Ascii, out);
                out += '?';
            }
            i += 2;
        }
    }
    SwitchJisMode(mode, JisMode::Ascii, out);
    return out;
}

}  // namespace

std::string ZQCodec::Decode(Encoding encoding, std::string_view bytes, std::string_view substitute)
{
    switch (encoding) {
    case Encoding::ShiftJis:
        return DecodeWith(kCp932ToUtf8, bytes, substitute, BadShiftJisUnit);
    case Encoding::EucJp:
        return DecodeWith(kEucJpToUtf8, bytes, substitute, BadEucJpUnit);
    case Encoding::Jis:
        return DecodeJis(bytes, substitute);
    case Encoding::Utf8:
        break;
    }
    return CleanUtf8(bytes, substitute);
}

std::string ZQCodec::Encode(Encoding encoding, std::string_view text)
{
    switch (encoding) {
    case Encoding::ShiftJis:
        return EncodeWith(kUtf8ToCp932, text);
    case Encoding::EucJp:
        return EncodeWith(kUtf8ToEucJp, text);
    case Encoding::Jis:
        return EncodeJis(text);
    case Encoding::Utf8:
        break;
    }
    return CleanUtf8(text, "?");
}

bool ZQCodec::IsValidUtf8(std::string_view text)
{
    return plat::IsValidUtf8(text);
}

std::string ZQCodec::DecodeFileText(std::string_view bytes)
{
    if (!IsValidUtf8(bytes))
        return Decode(Encoding::ShiftJis, bytes);
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (bytes.starts_with(kByteOrderMark))
        bytes.remove_prefix(kByteOrderMark.size());
    return std::string(bytes);
}

unsigned ZQCodec::JisToShiftJis(unsigned jis)
{
    const unsigned row = jis >> 8;
    const unsigned cell = jis & 0xFF;
    if (jis > 0xFFFF || !IsJisByte(row) || !IsJisByte(cell))
        return 0;
    // Two JIS rows share one Shift_JIS lead byte: odd rows take the trail
    // bytes 0x40-0x9E (skipping 0x7F), even rows 0x9F-0xFC.
    const unsigned lead = ((row + 1) >> 1) + (row <= 0x5E ? 0x70 : 0xB0);
    const unsigned trail = (row & 1) != 0 ? cell + (cell >= 0x60 ? 0x20 : 0x1F) : cell + 0x7E;
    return (lead << 8) | trail;
}

unsigned ZQCodec::ShiftJisToJis(unsigned shiftJis)
{
    const unsigned lead = shiftJis >> 8;
    const unsigned trail = shiftJis & 0xFF;
    const bool leadOk = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEF);
    if (shiftJis > 0xFFFF || !leadOk || !IsShiftJisTrail(static_cast<unsigned char>(trail)))
        return 0;
    const unsigned pair = lead - (lead >= 0xE0 ? 0xB0 : 0x70);
    if (trail >= 0x9F)
        return ((pair * 2) << 8) | (trail - 0x7E);
    return ((pair * 2 - 1) << 8) | (trail - (trail >= 0x80 ? 0x20 : 0x1F));
}
