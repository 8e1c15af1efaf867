#pragma once
// One iconv conversion descriptor, owned. iconv keeps shift state in the
// descriptor, so an object must not be used by two threads at once.
// Not for use outside common/text.

#include <iconv.h>

#include <cerrno>
#include <string>
#include <string_view>

class ZQIconv {
public:
    /// `to` and `from` are iconv encoding names ("UTF-8", "CP932"...).
    ZQIconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}

    ~ZQIconv()
    {
        if (IsOpen())
            iconv_close(m_cd);
    }

    ZQIconv(const ZQIconv&) = delete;
    ZQIconv& operator=(const ZQIconv&) = delete;

    /// Converts from the front of `in`, appending to `out`, until `in` is
    /// used up or a byte sequence cannot be converted. Returns 0, EILSEQ
    /// (invalid or unconvertible input at the front of `in`), EINVAL
    /// (incomplete sequence at the end) or EBADF (the encoding pair is not
    /// available). `in` is advanced past what was converted.
    int Append(std::string_view& in, std::string& out)
    {
        if (!IsOpen())
            return EBADF;
        // iconv never writes past the room it is given: grow and go on
        // until the input is used up or it stops on a bad sequence.
        while (!in.empty()) {
            const std::size_t used = out.size();
            out.resize(used + in.size() * 2 + 16);
            char* source = const_cast<char*>(in.data());
            std::size_t sourceLeft = in.size();
            char* target = out.data() + used;
            std::size_t targetLeft = out.size() - used;
            const std::size_t result = iconv(m_cd, &source, &sourceLeft, &target, &targetLeft);
            const int error = result == static_cast<std::size_t>(-1) ? errno : 0;
            out.resize(out.size() - targetLeft);
            in.remove_prefix(in.size() - sourceLeft);
            if (error != 0 && error != E2BIG)
                return error;
        }
        return 0;
    }

    /// Returns to the initial shift state.
    void Reset()
    {
        if (IsOpen())
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
    }

private:
    bool IsOpen() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    iconv_t m_cd;
};
