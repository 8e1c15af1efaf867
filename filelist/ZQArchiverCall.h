#pragma once
// One archiver-library call made for a folder object, and what the
// library's callbacks find while it runs.
//
// A ZQArchiverCall records the folder object as this thread's current
// archive in the callback family of the library (LZH, ZIP, TAR, CAB) and
// installs that family's progress callback; when it goes, both are taken
// away again, so a callback never finds the folder object of an earlier
// call. Two command threads may run calls at once: each sees only its own
// records.
//
// The progress callbacks report to the folder object's command slot
// (percent, current item; they wait while it is paused and abort the call
// when it is cancelled). LZH progress of a folder object that no slot
// holds (an archive folder's own calls) goes to the status bar.
//
//     ZQArchiverCall call(*archiver, ZQArchiverFamily::kLzh, &folder);
//     const int result = call.Run(nullptr, line);

#include "archivers/ArchiverApi.h"

#include <chrono>
#include <cstdint>
#include <string>

class ZQArchiver;
class ZQFileOperator;

/// The callback families; each has its progress callback and its record.
enum class ZQArchiverFamily { kLzh, kZip, kTar, kCab };

/// The folder object whose call in `family` runs on this thread; null
/// outside one.
ZQFileOperator* CurrentArchive(ZQArchiverFamily family);

class ZQArchiverCall {
public:
    /// Records `folder` (may be null) for `family` on this thread and
    /// installs the family's progress callback on `archiver` with `owner`.
    ZQArchiverCall(ZQArchiver& archiver, ZQArchiverFamily family, ZQFileOperator* folder,
                   ArchiverWindow owner = nullptr);
    /// Removes the callback and restores the record as it was before.
    ~ZQArchiverCall();
    ZQArchiverCall(const ZQArchiverCall&) = delete;
    ZQArchiverCall& operator=(const ZQArchiverCall&) = delete;

    /// ZQArchiver::Command: 0 success, kArchiverErrorCancelled when a
    /// callback aborted it, else an error.
    int Run(ArchiverWindow window, const std::string& commandLine);

private:
    ZQArchiver& m_archiver;
    ZQArchiverFamily m_family;
    ArchiverWindow m_owner;
    ZQFileOperator* m_previous;
};

/// Sleeps in `step`s while `archiver` says a command of it runs.
void WaitWhileArchiverRuns(ZQArchiver& archiver, std::chrono::milliseconds step = std::chrono::milliseconds(500));

/// The percent of `info`: written bytes against the file's size,
/// truncated; 0 for a size of 0 or no information.
int ArchiverPercent(const ArchiverProgressInfo* info);

/// The progress callback of LZH calls: 1 goes on, 0 aborts.
std::int32_t ArchiverProgress(ArchiverWindow window, std::uint32_t message, std::uint32_t state,
                              ArchiverProgressInfo* info);
/// The progress callback of ZIP calls: 0 goes on, 1 aborts.
std::int32_t ZipArchiverProgress(ArchiverWindow window, std::uint32_t message, std::uint32_t state,
                                 ArchiverProgressInfo* info);
/// The progress callback of TAR calls: 0 goes on, 1 aborts.
std::int32_t TarArchiverProgress(ArchiverWindow window, std::uint32_t message, std::uint32_t state,
                                 ArchiverProgressInfo* info);
/// The progress callback of CAB calls: 1 goes on, 0 aborts.
std::int32_t CabArchiverProgress(ArchiverWindow window, std::uint32_t message, std::uint32_t state,
                                 ArchiverProgressInfo* info);
