#include "tests/support/ZQScopedCurrentDir.h"

#include <system_error>

ZQScopedCurrentDir::ZQScopedCurrentDir()
{
    std::error_code error;
    m_kept = std::filesystem::current_path(error);
}

ZQScopedCurrentDir::~ZQScopedCurrentDir()
{
    // Kept empty when the directory was already gone: nothing to go back to.
    std::error_code ignored;
    if (!m_kept.empty())
        std::filesystem::current_path(m_kept, ignored);
}
