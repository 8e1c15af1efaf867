#pragma once
// The object behind every plat HANDLE (open files, searches, and whatever
// later kinds plat hands out). The HANDLE owns it; closing the handle
// deletes it, and the destructor releases what it holds.
// Not for use outside platform/.

#include "platform/WinTypes.h"

namespace plat::detail {

class HandleObject {
public:
    virtual ~HandleObject() = default;
};

inline HANDLE ToHandle(HandleObject* object)
{
    return object;
}

/// The object of kind T behind `handle`, or nullptr for an empty, invalid
/// or other kind of handle.
template <typename T>
T* FromHandle(HANDLE handle)
{
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return nullptr;
    return dynamic_cast<T*>(static_cast<HandleObject*>(handle));
}

/// The descriptor behind a handle of CreateFile, or -1 for any other handle.
int FileDescriptorOf(HANDLE handle);
/// A handle as CreateFile gives one, owning the open descriptor `fd`.
HANDLE FileHandleOf(int fd);

}  // namespace plat::detail
