#pragma once
// Tells ThreadSanitizer about the hand-over of an event between threads.
// Qt queues an event for another thread under locks it cannot see into,
// so it would take what the posting thread wrote before posting and what
// the receiving thread reads after for a race. The poster hands the event
// over before it posts it; whatever of ours looks at an event on the
// receiving side (the receiver, and every event filter on the whole
// application, which sees it first) takes it over before reading it.
// Outside a ThreadSanitizer build both do nothing.

#include <QEvent>

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

inline void HandOverEvent(const QEvent* event)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_release(const_cast<QEvent*>(event));
#else
    (void)event;
#endif
}

inline void TakeOverEvent(const QEvent* event)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(const_cast<QEvent*>(event));
#else
    (void)event;
#endif
}
