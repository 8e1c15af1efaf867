#pragma once
// Sets an option for one test and puts its old value back afterwards.

#include <atomic>

template <typename T>
class ZQOptionScope {
public:
    ZQOptionScope(std::atomic<T>& option, T value) : m_option(option), m_old(option.load()) { option = value; }
    ~ZQOptionScope() { m_option = m_old; }
    ZQOptionScope(const ZQOptionScope&) = delete;
    ZQOptionScope& operator=(const ZQOptionScope&) = delete;

private:
    std::atomic<T>& m_option;
    T m_old;
};
