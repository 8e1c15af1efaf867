#pragma once
// What an extraction folder's record file beside it says: which instance
// of the program took the copies out, which archive they came from and
// what each copy was right after it was taken out or put back. A copy that
// differs from its record now holds a change the archive never got. The
// record outlives its instance when that ends without cleaning up (a
// crash, kill -9) or leaves copies to programs still running, so that a
// later start can keep those changes for the user (ZQLeftoverCopies).
//
// The file: a first line "zqy copies 1", then one line per fact:
//     owner <process key>              the instance that took the copies out
//     archive <path>                   the archive as the user opened it
//     file <path>                      the archive file a change goes into
//     writer <process key>             an instance writing that file now
//     user <process key>               a program still holding copies
//     copy <write time> <size> <saved> <member name>
// Paths and names in program grammar, which holds no line end; times in
// 100 ns units; <saved> the write time of the copy a change was kept
// elsewhere from already (0: none). Unknown lines are passed over.

#include "filelist/virtual/ZQExtractionFolder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ZQCopyRecord {
    struct Copy {
        std::string name;
        ZQFileState state;
        std::uint64_t saved = 0;
        bool operator==(const Copy&) const = default;
    };

    std::string owner;
    std::string archive;
    std::string file;
    std::string writer;
    std::vector<std::string> users;
    std::vector<Copy> copies;

    bool operator==(const ZQCopyRecord&) const = default;

    std::string Format() const;
    /// Null when `text` is no record.
    static std::optional<ZQCopyRecord> Parse(const std::string& text);
    /// The record file of the extraction folder `folder`: beside it, with
    /// ".copies" after its name ("…\ZQT1A2B.tmp" ⇒ "…\ZQT1A2B.tmp.copies").
    static std::string PathFor(const std::string& folder);
    /// The extraction folder of the record file `record`; "" when the name
    /// is no record's.
    static std::string FolderOf(const std::string& record);
};
