#pragma once
// Shares one heap object among several holders and deletes it, through its
// (virtual) destructor, when the last holder lets go. The count lives in a
// separate allocation; an empty pointer has none.
//
// ZQCountedPtr<T> counts with a plain integer: all holders of one object
// live on one thread. ZQSharedCountedPtr<T> counts atomically, for objects
// whose holders live on different threads (icons, extraction folders,
// parent lists); one holder object is still not for two threads at once.

#include <atomic>
#include <cstdint>
#include <type_traits>
#include <utility>

template <class T, bool kAtomic = false>
class ZQCountedPtr {
public:
    ZQCountedPtr() = default;
    /// Takes ownership of `object` (null gives an empty pointer).
    explicit ZQCountedPtr(T* object) : m_count(object ? new Count(1) : nullptr), m_object(object) {}
    ZQCountedPtr(const ZQCountedPtr& other) : m_count(other.m_count), m_object(other.m_object) { AddRef(); }
    ZQCountedPtr(ZQCountedPtr&& other) noexcept
        : m_count(std::exchange(other.m_count, nullptr)), m_object(std::exchange(other.m_object, nullptr))
    {
    }
    ~ZQCountedPtr() { Release(); }

    ZQCountedPtr& operator=(const ZQCountedPtr& other)
    {
        if (m_object == other.m_object)
            return *this;
        // Share first, release after: the object released may own `other`.
        ZQCountedPtr copy(other);
        Swap(copy);
        return *this;
    }
    ZQCountedPtr& operator=(ZQCountedPtr&& other) noexcept
    {
        ZQCountedPtr taken(std::move(other));
        Swap(taken);
        return *this;
    }

    /// Lets go of the object (deleting it when this was the last holder);
    /// the pointer is empty afterwards.
    void Release()
    {
        Count* count = std::exchange(m_count, nullptr);
        T* object = std::exchange(m_object, nullptr);
        if (count && Decrement(*count)) {
            delete count;
            delete object;
        }
    }

    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    using Count = std::conditional_t<kAtomic, std::atomic<std::int32_t>, std::int32_t>;

    void AddRef()
    {
        if (!m_count)
            return;
        if constexpr (kAtomic)
            m_count->fetch_add(1, std::memory_order_relaxed);
        else
            ++*m_count;
    }

    // True when the count reached 0.
    static bool Decrement(Count& count)
    {
        if constexpr (kAtomic)
            return count.fetch_sub(1, std::memory_order_acq_rel) == 1;
        else
            return --count == 0;
    }

    void Swap(ZQCountedPtr& other) noexcept
    {
        std::swap(m_count, other.m_count);
        std::swap(m_object, other.m_object);
    }

    Count* m_count = nullptr;
    T* m_object = nullptr;
};

template <class T>
using ZQSharedCountedPtr = ZQCountedPtr<T, true>;
