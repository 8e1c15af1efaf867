#pragma once
// What a start finds of the copies an instance of this program left when
// it ended without letting go of them: killed (kill -9, a crash) with an
// edit pending, or ended while a program it had started on a copy still
// ran. Each extraction folder that has a record (ZQCopyRecord) of an
// instance that is gone is looked at once its programs have ended: the
// copies changed since they were taken out are kept below the documents
// (ZQKeptChanges) and named in one message; the unchanged ones go with the
// folder. A half-written archive that the gone instance was writing when it
// died is removed from beside the archive. Folders of an instance still
// running (another window, this one) are never touched.
//
// Any thread; the message is the caller's to show.

#include <string>
#include <vector>

class ZQLeftoverCopies {
public:
    /// What one record's changes became.
    struct Kept {
        /// The archive as the user had opened it ("W:\left\t.lzh").
        std::string archive;
        /// The changed copies, as member names ("docs\a.txt").
        std::vector<std::string> names;
        /// Where they are now: a keeping folder below the documents, or the
        /// extraction folder itself when they could not be copied out.
        std::string place;
    };

    /// Looks at every record in the private temporary folder. A folder
    /// whose programs still run is watched (ZQCopyUsers) and looked at
    /// once they have ended, the user then told on its own. What was kept.
    static std::vector<Kept> LookAtAll();
    /// Looks at the record file `record` alone; nothing when its instance
    /// or one of its programs still runs.
    static std::vector<Kept> LookAt(const std::string& record);
    /// The same for a record this instance took over from a gone one while
    /// its programs ran, once they have ended.
    static std::vector<Kept> LookAgain(const std::string& record);
    /// The one message that names what was kept; "" for nothing.
    static std::string Message(const std::vector<Kept>& kept);
    /// The caption of that message.
    static const char* const kCaption;

private:
    static std::vector<Kept> Look(const std::string& record, bool adopted);
};
