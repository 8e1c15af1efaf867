#pragma once
// Sets an environment variable, or removes it, for the span of a test and
// puts the old value back after.

#include <cstdlib>
#include <optional>
#include <string>

class ZQScopedVariable {
public:
    /// `value`: nullopt removes the variable.
    ZQScopedVariable(const char* name, const std::optional<std::string>& value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ZQScopedVariable()
    {
        if (m_old)
            ::setenv(m_name.c_str(), m_old->c_str(), 1);
        else
            ::unsetenv(m_name.c_str());
    }
    ZQScopedVariable(const ZQScopedVariable&) = delete;
    ZQScopedVariable& operator=(const ZQScopedVariable&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};
