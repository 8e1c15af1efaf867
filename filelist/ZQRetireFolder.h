#pragma once
// Lets go of a folder object that no tab shows any more, off the calling
// thread: a list clean-up thread (registered with the thread registry)
// closes the object, so that an archive folder puts changed members back,
// and then deletes it. Any thread may retire an object; the caller must not
// touch it afterwards.

#include "workers/ZQWorkThreadRef.h"

#include <memory>

class ZQFileList;

/// Retires `list` (null: nothing). Returns the clean-up thread, for callers
/// that must wait until the object is gone (shut-down); empty when no
/// thread could be started or the thread registry is gone (after the
/// services' shut-down), in which case the object was closed and deleted
/// before the call returned.
ZQWorkThreadRef RetireFolderObject(std::unique_ptr<ZQFileList> list);
