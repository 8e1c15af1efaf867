#pragma once
// Writes members into a destination folder: decides whether each one may
// and should be written, asks the program where the library has a member
// callback, reports progress and puts finished files in place. Nothing is
// ever written outside the destination, through a link, or with owners,
// set-id bits or device nodes.

#include "archivers/core/Member.h"
#include "archivers/core/Session.h"
#include "platform/ConfinedFolder.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zqarc {

enum class Overwrite {
    kAlways,  ///< an existing file is replaced
    kNewer,   ///< only by a member with a later write time
};

/// Where a member's data go; hands them to the file and reports progress.
class DataSink {
public:
    /// False when writing failed or the program asked to abort: the
    /// producer then stops.
    virtual bool Write(const void* data, std::size_t size) = 0;
    /// `size` bytes of zeros that the archive keeps as a hole (a sparse
    /// member). Answers as Write.
    virtual bool Skip(std::uint64_t size) = 0;

protected:
    ~DataSink() = default;
};

class Extractor {
public:
    /// `destination`: a program path, made when missing. `keepPaths` false
    /// writes every member into the destination itself.
    Extractor(const std::string& destination, Session& session, Overwrite overwrite, bool keepPaths);
    ~Extractor();
    Extractor(const Extractor&) = delete;
    Extractor& operator=(const Extractor&) = delete;

    /// False when the destination cannot be opened (reported already).
    bool IsOpen() const { return m_folder.IsOpen(); }

    /// Writes `member`; `produce` is called to deliver its data (a file
    /// only) and answers 0 or an error. Answers 0 for a member written or
    /// skipped by choice, else the error (reported on the output). Links,
    /// devices and pipes are refused, each with a line saying what it is.
    int Extract(const Member& member, const std::function<int(DataSink&)>& produce);
    /// Writes members that are names of one file (a file and its hard
    /// links), each as a file of its own: `produce` delivers the data once,
    /// into every one of them. Answers as Extract, the first error.
    int ExtractNamesOfOneFile(const std::vector<Member>& members, const std::function<int(DataSink&)>& produce);
    /// Where this extraction put the file of the member `name` that it
    /// wrote last; null when it wrote none.
    const plat::NameComponents* Landed(const std::string& name) const;
    /// Writes `member` (a hard link) as a file of its own holding what the
    /// file this extraction put at `from` holds. Answers as Extract.
    int ExtractCopy(const Member& member, const plat::NameComponents& from);

    /// Gives the folders extracted their times; call once at the end.
    void Finish();

    /// One file being written (the extractor's own).
    struct Target;

private:

    /// True with the components of a file to write; false when the member
    /// is done with (a folder made, or skipped: `answer` says how).
    bool Prepare(const Member& member, plat::NameComponents* components, int* answer);
    /// The components to write to, or false (reported) when the member is skipped.
    bool Destination(const Member& member, plat::NameComponents* components, bool* asked, int* error);
    bool AskProgram(const Member& member, plat::NameComponents* components, bool* asked, int* error);
    /// Whether nothing stands at `components` yet.
    bool IsFree(const plat::NameComponents& components) const;
    bool ShouldReplace(const Member& member, const plat::NameComponents& components, bool asked, int* error);
    /// Writes the data `produce` delivers once into every target.
    int WriteFiles(std::vector<Target>& targets, const std::function<int(DataSink&)>& produce);
    /// Puts one written target in place, or reports why it is not.
    int Complete(Target& target, int produced);
    int Fail(const Member& member, const std::string& why, int error);

    plat::ConfinedFolder m_folder;
    std::string m_destination;  ///< program path ending in a backslash
    Session& m_session;
    Overwrite m_overwrite;
    bool m_keepPaths;
    std::vector<std::pair<plat::NameComponents, plat::FILETIME>> m_folderTimes;
    /// Member name => where its file was written.
    std::map<std::string, plat::NameComponents> m_landed;
};

}  // namespace zqarc
