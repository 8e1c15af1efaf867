/*
 * Wraps one iconv descriptor that converts text between two encodings named as iconv names them.
 * The constructor opens it and the destructor closes it. A failed open is kept, and every Append
 * then fails with ERROR_NOT_SUPPORTED. Append converts as much input as it can and consumes it.
 * Reset returns the converter to its initial shift state.
 */
#include "platform/CodePageApi.h"

#include "platform/detail/Errors.h"

#include <iconv.h>

namespace plat {

namespace {

const iconv_t kNotOpen = reinterpret_cast<iconv_t>(-1);

iconv_t Descriptor(void* descriptor)
{
    return static_cast<iconv_t>(descriptor);
}

}  // namespace

CodePageConverter::CodePageConverter(const char* to, const char* from) : m_descriptor(iconv_open(to, from)) {}

CodePageConverter::~CodePageConverter()
{
    if (Descriptor(m_descriptor) != kNotOpen)
        iconv_close(Descriptor(m_descriptor));
}

BOOL CodePageConverter::Append(std::string_view& in, std::string& out, bool* cutShort)
{
    if (Descriptor(m_descriptor) == kNotOpen)
        return detail::Fail(ERROR_NOT_SUPPORTED);
    // iconv never writes past the room it is given: grow and go on until
    // the input is used up or it stops on a bad sequence.
    while (!in.empty()) {
        const std::size_t used = out.size();
        // With 10 bytes left, the output grows by 36 bytes. E2BIG only means more room is needed,
        // so the loop continues.
        out.resize(used + in.size() * 2 + 16);
        char* source = const_cast<char*>(in.data());
        std::size_t sourceLeft = in.size();
        char* target = out.data() + used;
        std::size_t targetLeft = out.size() - used;
        const std::size_t result = iconv(Descriptor(m_descriptor), &source, &sourceLeft, &target, &targetLeft);
        const int error = result == static_cast<std::size_t>(-1) ? errno : 0;
        out.resize(out.size() - targetLeft);
        in.remove_prefix(in.size() - sourceLeft);
        if (error != 0 && error != E2BIG) {
            if (cutShort != nullptr)
                *cutShort = error == EINVAL;
            return detail::Fail(ERROR_NO_UNICODE_TRANSLATION);
        }
    }
    return TRUE;
}

void CodePageConverter::Reset()
{
    if (Descriptor(m_descriptor) != kNotOpen)
        iconv(Descriptor(m_descriptor), nullptr, nullptr, nullptr, nullptr);
}

}  // namespace plat
