#pragma once
// Conversion between the character encodings the program reads and writes
// (UTF-8, CP932, EUC-JP and the like), one stream at a time.
//
// Calls return TRUE on success and FALSE with the thread's last error set
// on failure: ERROR_NO_UNICODE_TRANSLATION for input that cannot be
// converted, ERROR_NOT_SUPPORTED when the pair of encodings is not
// available here.

#include "platform/WinTypes.h"

#include <string>
#include <string_view>

namespace plat {

/// One direction of conversion. It keeps the shift state of stateful
/// encodings between calls, so one object serves one thread at a time.
class CodePageConverter {
public:
    /// `to` and `from` are encoding names ("UTF-8", "CP932", "EUC-JP-MS").
    CodePageConverter(const char* to, const char* from);
    ~CodePageConverter();
    CodePageConverter(const CodePageConverter&) = delete;
    CodePageConverter& operator=(const CodePageConverter&) = delete;

    /// Converts from the front of `in`, appending to `out`, until `in` is
    /// used up (TRUE) or a sequence at the front of what is left cannot be
    /// converted, or ends incomplete (FALSE). `in` is advanced past what
    /// was converted. On failure `cutShort`, when given, says whether the
    /// sequence left ends incomplete (more input may complete it) rather
    /// than being one that cannot be converted.
    BOOL Append(std::string_view& in, std::string& out, bool* cutShort = nullptr);

    /// Returns to the initial shift state.
    void Reset();

private:
    void* m_descriptor;
};

}  // namespace plat
