#pragma once
// Who still uses an archive's extracted copies besides the folder objects:
// the programs this program started on them (an editor, a viewer). While
// one runs, what it was given is held here, so that leaving the archive
// does not delete a copy an editor has yet to save; once they have all
// ended, the holder is told on a thread of this piece's own and the
// change goes back then (or is kept and named, ZQKeptChanges). When this
// program ends first, each holder still waiting is told so instead: it
// leaves its copies on disk for a later start (ZQLeftoverCopies).
//
// The watching thread is nobody's worker: a program still running never
// keeps this one from ending. Process-wide; any thread.

#include "platform/ProcessApi.h"

#include <memory>
#include <string>
#include <vector>

class ZQCopyUsers {
public:
    /// What waits for a set of programs.
    class Holder {
    public:
        virtual ~Holder() = default;
        /// Every program has ended; on the watching thread.
        virtual void ProgramsEnded() = 0;
        /// This program ends while `programs` (process keys) still run; on
        /// the thread that called Finish.
        virtual void OutlivedBy(const std::vector<std::string>& programs) = 0;
        /// What is still open, each entry one line for the user
        /// ("W:\left\t.lzh\a.txt"), and where it stays when this program
        /// ends first.
        virtual std::vector<std::string> Describe() const = 0;
        virtual std::string KeptIn() const = 0;
    };

    /// Holds `holder` until every one of `programs` (their handles now
    /// owned here) has ended. Without programs nothing is held.
    static void Hold(std::vector<plat::PROCESS_INFORMATION> programs, std::unique_ptr<Holder> holder);
    /// The lines of every holder still waiting, and where each one's
    /// copies stay, in the order they came.
    struct Open {
        std::vector<std::string> lines;
        std::string keptIn;
    };
    static std::vector<Open> StillOpen();
    /// On the way out: waits while a holder is being told its programs
    /// ended (serving the user-interface thread when called there), then
    /// tells each one still waiting, here, that its programs ended or that
    /// they outlive this program, and lets go of them. Hold starts watching
    /// again afterwards.
    static void Finish();
};
