#include "archivers/core/Utf8Locale.h"

namespace zqarc {
namespace {

// Made once per loaded library and freed when the library is unloaded:
// every command of every thread uses it.
class Utf8Holder {
public:
    Utf8Holder()
    {
        m_locale = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
        if (m_locale == nullptr)
            m_locale = ::newlocale(LC_CTYPE_MASK, "en_US.UTF-8", nullptr);
    }
    ~Utf8Holder()
    {
        if (m_locale != nullptr)
            ::freelocale(m_locale);
    }
    Utf8Holder(const Utf8Holder&) = delete;
    Utf8Holder& operator=(const Utf8Holder&) = delete;

    locale_t Get() const { return m_locale; }

private:
    locale_t m_locale = nullptr;
};

locale_t Utf8()
{
    static const Utf8Holder holder;
    return holder.Get();
}

}  // namespace

Utf8Locale::Utf8Locale()
{
    if (locale_t utf8 = Utf8())
        m_previous = ::uselocale(utf8);
}

Utf8Locale::~Utf8Locale()
{
    if (m_previous != nullptr)
        ::uselocale(m_previous);
}

}  // namespace zqarc
