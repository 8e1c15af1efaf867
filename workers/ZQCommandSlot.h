#pragma once
// What code below the command slots sees of the slot that runs it: the
// folder objects' own work on a command thread (extracting into an archive
// folder, the archiver libraries' progress callbacks) reports here. The
// slot itself (ZQCommandThread) lives above the folders and implements
// this; a folder object that a slot holds leads to it
// (ZQFileOperator::GetCommandSlot).
//
// The command's thread calls every member; pause and cancel may be asked
// and requested from any thread.

#include <string>

class ZQCommandReport;

class ZQCommandSlot {
public:
    /// The command's name; the report's title follows it.
    virtual void SetTitle(const std::string& name) = 0;
    /// The slot state (3 running; 4, 5 and 7 end the command).
    virtual void SetState(int state) = 0;
    /// Negative percentages are stored as 0.
    virtual void SetProgress(int percent) = 0;
    virtual void SetCurrentItem(const std::string& text) = 0;
    virtual ZQCommandReport& GetReport() = 0;
    virtual bool IsPaused() const = 0;
    virtual bool IsCancelRequested() const = 0;
    virtual void RequestCancel() = 0;

protected:
    ~ZQCommandSlot() = default;
};
