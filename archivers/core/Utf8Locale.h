#pragma once
// Switches the calling thread (and only it) to a UTF-8 character locale
// for as long as the object lives. libarchive converts names through the
// thread's locale: in the "C" locale it loses non-ASCII names.

#include <clocale>
#include <locale.h>

namespace zqarc {

class Utf8Locale {
public:
    Utf8Locale();
    ~Utf8Locale();
    Utf8Locale(const Utf8Locale&) = delete;
    Utf8Locale& operator=(const Utf8Locale&) = delete;

private:
    locale_t m_previous = nullptr;
};

}  // namespace zqarc
