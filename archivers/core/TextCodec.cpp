#include "archivers/core/TextCodec.h"

#include <cerrno>
#include <cstdint>
#include <iconv.h>

namespace zqarc {
namespace {

// One conversion descriptor per call: a descriptor keeps state, so it
// cannot be shared between threads, and a thread-local one would pin the
// library in memory for the thread's life.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(::iconv_open(to, from)) {}
    ~Converter()
    {
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            ::iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool Convert(const std::string& text, std::string* out)
    {
        out->clear();
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            return false;
        ::iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(text.data());
        std::size_t inLeft = text.size();
        char buffer[1024];
        while (inLeft > 0) {
            char* dest = buffer;
            std::size_t destLeft = sizeof buffer;
            const std::size_t result = ::iconv(m_cd, &in, &inLeft, &dest, &destLeft);
            out->append(buffer, sizeof buffer - destLeft);
            if (result == static_cast<std::size_t>(-1) && errno != E2BIG)
                return false;
        }
        char* dest = buffer;
        std::size_t destLeft = sizeof buffer;
        if (::iconv(m_cd, nullptr, nullptr, &dest, &destLeft) == static_cast<std::size_t>(-1))
            return false;
        out->append(buffer, sizeof buffer - destLeft);
        return true;
    }

private:
    iconv_t m_cd;
};

void AppendUtf8(std::uint32_t code, std::string& out)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

void AppendUtf16(std::uint32_t code, std::string& out)
{
    auto unit = [&out](std::uint32_t value) {
        out += static_cast<char>(value & 0xFF);
        out += static_cast<char>(value >> 8);
    };
    if (code < 0x10000) {
        unit(code);
    } else {
        code -= 0x10000;
        unit(0xD800 | (code >> 10));
        unit(0xDC00 | (code & 0x3FF));
    }
}

// The next code point of valid UTF-8 at `i`, advancing `i`; -1 when the
// bytes there are not a valid sequence (overlong forms and surrogates
// included).
long NextCodePoint(const std::string& text, std::size_t& i)
{
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return -1;
    }
    if (i + length > text.size())
        return -1;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return -1;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return -1;
    i += length;
    return static_cast<long>(code);
}

}  // namespace

bool IsValidUtf8(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        if (NextCodePoint(text, i) < 0)
            return false;
    }
    return true;
}

bool Cp932ToUtf8(const std::string& text, std::string* out)
{
    Converter converter("UTF-8", "CP932");
    return converter.Convert(text, out);
}

bool Utf8ToCp932(const std::string& text, std::string* out)
{
    Converter converter("CP932", "UTF-8");
    return converter.Convert(text, out);
}

std::string Utf16LeToUtf8(const std::string& bytes)
{
    std::string out;
    const std::size_t units = bytes.size() / 2;
    auto unitAt = [&bytes](std::size_t k) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[2 * k])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[2 * k + 1])) << 8;
    };
    for (std::size_t k = 0; k < units; ++k) {
        std::uint32_t code = unitAt(k);
        if (code >= 0xD800 && code <= 0xDBFF && k + 1 < units && unitAt(k + 1) >= 0xDC00 && unitAt(k + 1) <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (unitAt(k + 1) - 0xDC00);
            ++k;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0xFFFD;
        }
        AppendUtf8(code, out);
    }
    return out;
}

std::string Utf8ToUtf16Le(const std::string& text)
{
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const long code = NextCodePoint(text, i);
        if (code < 0) {
            ++i;
            AppendUtf16(0xFFFD, out);
        } else {
            AppendUtf16(static_cast<std::uint32_t>(code), out);
        }
    }
    return out;
}

std::string DecodeArchiveText(const std::string& bytes)
{
    if (IsValidUtf8(bytes))
        return bytes;
    std::string converted;
    return Cp932ToUtf8(bytes, &converted) ? converted : bytes;
}

}  // namespace zqarc
