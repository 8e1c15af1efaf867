#pragma once
// The folder watch of a local listing: a background thread that waits for
// changes in the listing's folder (not below it) and has the
// user-interface thread update the listing, through a posted refresh that
// names the list by its serial number. It never touches the list itself.
//
// Changes that keep coming are reported at once and then at most once after
// each pause; the pauses grow while the changes go on (NextDelay), so that a
// long copy into the folder does not keep the listing re-reading.
//
// The list owns the thread through its watch reference (ZQFileList::
// StartWatch); the fields are set before Start and never change after.

#include "filelist/detail/ZQStopEvent.h"
#include "workers/ZQWorkThread.h"
#include "platform/WinTypes.h"

#include <cstdint>
#include <string>

class ZQFileList;

class ZQDirWatchDog : public ZQWorkThread {
public:
    /// Names of files and folders, attributes, size and last write.
    static constexpr plat::DWORD kFilter = 0x1F;
    /// The first pause after a change, and the longest, in milliseconds.
    static constexpr plat::DWORD kFirstDelay = 1200;
    static constexpr plat::DWORD kLongestDelay = 3500;

    explicit ZQDirWatchDog(std::string name);
    ~ZQDirWatchDog() override;

    /// What to watch: a private copy of the path, and the list the
    /// refreshes are addressed to (only its serial number is kept; the
    /// list is never touched from the thread). `pane` is not used.
    void SetTarget(std::string path, const ZQFileList* list, int pane);

    /// Unsignals the stop event, then starts as every worker thread.
    bool Start() override;
    /// Signals the stop event, which also ends a pause at once; true.
    bool RequestStop() override;

    /// The pause after a change that came `elapsed` milliseconds after the
    /// previous one, when the previous pause was `delay`: changes that
    /// followed that pause closely (within 1.2 times it) lengthen it by
    /// 30 %, up to kLongestDelay; a quieter spell goes back to kFirstDelay.
    /// 1200, then 1560, 2028, 2636, 3426, 3500, 3500...
    static plat::DWORD NextDelay(plat::DWORD delay, plat::DWORD elapsed);

protected:
    bool Run() override;

    const std::string& GetPath() const { return m_path; }
    /// Posts the refresh of the served list (its listing is updated, marks kept).
    void PostRefresh() const;
    /// Waits for the stop or a change of `change`; true for a change.
    bool WaitForChange(plat::HANDLE change) const { return m_stop.WaitForChange(change); }
    /// Pauses after a change; true when the pause passed, false when stopped.
    bool Pause(plat::DWORD& delay, plat::DWORD& last) const;

private:
    std::string m_path;
    std::uint64_t m_listSerial = 0;
    zqfilelist::detail::ZQStopEvent m_stop;
};
