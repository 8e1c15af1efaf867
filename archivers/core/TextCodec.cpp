#include "archivers/core/TextCodec.h"

#include "platform/CodePageApi.h"
#include "platform/UnicodeApi.h"

#include <string_view>

namespace zqarc {
namespace {

// One converter per call: a converter keeps state, so it cannot be shared
// between threads, and a thread-local one would pin the library in memory
// for the thread's life.
bool Convert(const char* to, const char* from, const std::string& text, std::string* out)
{
    plat::CodePageConverter converter(to, from);
    std::string_view rest = text;
    out->clear();
    return converter.Append(rest, *out) != plat::FALSE;
}

}  // namespace

bool Utf8ToCp932(const std::string& text, std::string* out)
{
    return Convert("CP932", "UTF-8", text, out);
}

std::string DecodeArchiveText(const std::string& bytes)
{
    if (plat::IsValidUtf8(bytes))
        return bytes;
    std::string converted;
    return Convert("UTF-8", "CP932", bytes, &converted) ? converted : bytes;
}

}  // namespace zqarc
