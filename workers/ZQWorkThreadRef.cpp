/*
 * Implements the shared count: a copy adds one to the source's count under the source's lock, a
 * move takes the source's hold and leaves it empty, and every letting go ends in Drop, which
 * deletes the count and the object when the count reaches zero.
 */
#include "workers/ZQWorkThreadRef.h"

#include "workers/ZQWorkThread.h"

#include <utility>

ZQWorkThreadRef::ZQWorkThreadRef(const ZQWorkThreadRef& other) : m_held(other.Share()) {}

ZQWorkThreadRef& ZQWorkThreadRef::operator=(const ZQWorkThreadRef& other)
{
    // Assigning a reference to itself leaves it as it is.
    if (this != &other)
        Replace(other.Share());
    return *this;
}

ZQWorkThreadRef::ZQWorkThreadRef(ZQWorkThreadRef&& other) : m_held(other.Take()) {}

ZQWorkThreadRef& ZQWorkThreadRef::operator=(ZQWorkThreadRef&& other)
{
    if (this != &other)
        Replace(other.Take());
    return *this;
}

ZQWorkThreadRef::~ZQWorkThreadRef()
{
    Drop(Take());
}

void ZQWorkThreadRef::Reset(ZQWorkThread* thread)
{
    // A fresh count of 1: no other reference may hold `thread` yet.
    Replace(thread ? Held{new std::atomic<std::int32_t>(1), thread} : Held{});
}

ZQWorkThread* ZQWorkThreadRef::Get() const
{
    std::lock_guard guard(m_lock);
    return m_held.thread;
}

std::int32_t ZQWorkThreadRef::UseCount() const
{
    std::lock_guard guard(m_lock);
    return m_held.count ? m_held.count->load() : 0;
}

ZQWorkThreadRef::Held ZQWorkThreadRef::Share() const
{
    std::lock_guard guard(m_lock);
    if (m_held.count)
        m_held.count->fetch_add(1);
    return m_held;
}

ZQWorkThreadRef::Held ZQWorkThreadRef::Take()
{
    std::lock_guard guard(m_lock);
    return std::exchange(m_held, Held{});
}

void ZQWorkThreadRef::Replace(Held incoming)
{
    Held old;
    {
        std::lock_guard guard(m_lock);
        old = std::exchange(m_held, incoming);
    }
    // Outside the lock: deleting the object may destroy this very reference
    // (an object's reference to itself).
    Drop(old);
}

void ZQWorkThreadRef::Drop(Held held)
{
    // fetch_sub returns the value before the decrement: with two holders the first drop sees 2 and
    // returns, the second sees 1 and deletes.
    if (!held.count || held.count->fetch_sub(1) != 1)
        return;
    delete held.count;
    delete held.thread;
}

void ZQWorkThreadRef::Abandon(const ZQWorkThread* thread)
{
    std::lock_guard guard(m_lock);
    // With a count of 1 this reference is the only holder; deleting just the count leaves nothing
    // to delete the object a second time while its destructor is already running.
    if (m_held.thread != thread || !m_held.count || m_held.count->load() != 1)
        return;
    delete m_held.count;
    m_held = {};
}
