#pragma once
// One option value that is not a plain number (a text or a path): written
// by the user-interface thread, read by every thread. A reader gets a copy
// taken under a lock, so a reload while a command thread reads never gives
// it a torn value.

#include <mutex>
#include <utility>

template <typename T>
class ZQOptionValue {
public:
    ZQOptionValue() = default;
    explicit ZQOptionValue(T value) : m_value(std::move(value)) {}
    ZQOptionValue(const ZQOptionValue&) = delete;
    ZQOptionValue& operator=(const ZQOptionValue&) = delete;

    T Get() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_value;
    }

    void Set(T value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_value = std::move(value);
    }

private:
    mutable std::mutex m_mutex;
    T m_value{};
};
