#pragma once
// What a wait needs of a handle (events, change handles, processes): a
// descriptor that becomes readable when the handle may have become
// signalled, and the check that takes the signal.
// Not for use outside platform/.

#include "platform/detail/HandleObject.h"

namespace plat::detail {

class Waitable : public HandleObject {
public:
    virtual int Fd() const = 0;
    /// True when signalled now; an auto-reset object is unsignalled by it.
    virtual bool TryAcquire() = 0;
};

/// True when `fd` has something to read now.
bool IsReadable(int fd);

}  // namespace plat::detail
