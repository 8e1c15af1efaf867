#pragma once
// A counted reference to a worker thread object. All references made from
// one another share one count; the object is deleted, through its virtual
// destructor, when the last of them lets go. The count is atomic, so
// references on different threads may be copied and dropped at once; each
// reference also guards its own fields, so one reference may be copied on
// one thread while its holder resets it on another.

#include <atomic>
#include <cstdint>
#include <mutex>

class ZQWorkThread;

class ZQWorkThreadRef {
public:
    ZQWorkThreadRef() = default;
    ZQWorkThreadRef(const ZQWorkThreadRef& other);
    ZQWorkThreadRef& operator=(const ZQWorkThreadRef& other);
    /// Moving hands the hold over: `other` is left empty, the count unchanged.
    ZQWorkThreadRef(ZQWorkThreadRef&& other);
    ZQWorkThreadRef& operator=(ZQWorkThreadRef&& other);
    ~ZQWorkThreadRef();

    /// Lets go of what it held, then holds `thread` with a new count of 1
    /// (null: stays empty). Only an object that no reference holds yet may
    /// be given.
    void Reset(ZQWorkThread* thread = nullptr);

    ZQWorkThread* Get() const;
    ZQWorkThread* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    /// How many references hold the object; 0 when empty.
    std::int32_t UseCount() const;

private:
    friend class ZQWorkThread;

    struct Held {
        std::atomic<std::int32_t>* count = nullptr;
        ZQWorkThread* thread = nullptr;
    };

    /// One more holder of what this reference holds.
    Held Share() const;
    /// Empties the reference and returns what it held, still counted.
    Held Take();
    /// Holds `incoming` (already counted) and lets go of what it held.
    void Replace(Held incoming);
    /// Gives up one count of `held`; at zero deletes the count and the object.
    static void Drop(Held held);
    /// For the object's destructor: when this is the object's only reference,
    /// empties it without deleting the object a second time.
    void Abandon(const ZQWorkThread* thread);

    mutable std::mutex m_lock;
    Held m_held;
};
