#pragma once
// What the idle steps reach in the rest of the program. The application
// gives the real parts; tests give a recording fake.

class ZQIdleHost {
public:
    virtual ~ZQIdleHost() = default;

    /// Starts the delayed icon readers of both panes' file views when the
    /// main window exists.
    virtual void StartIconReadersIfNeeded() = 0;
    /// Deletes the finished threads of the thread registry.
    virtual void PurgeThreads() = 0;
    /// Closes the archive folders that no tab shows any more. Until the
    /// archive folders are built none is ever opened, so there is nothing
    /// to close.
    virtual void PurgeArchiveFolders() {}
    /// Drops the cached bitmaps that nothing else holds.
    virtual void PurgeBitmapCache() = 0;
    /// The services object's idle work; false when there is no services
    /// object.
    virtual bool ServicesOnIdle() = 0;
};
