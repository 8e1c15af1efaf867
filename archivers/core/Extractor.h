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
#include <functional>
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
    /// skipped by choice, else the error (reported on the output).
    int Extract(const Member& member, const std::function<int(DataSink&)>& produce);

    /// Gives the folders extracted their times; call once at the end.
    void Finish();

private:
    /// The components to write to, or false (reported) when the member is skipped.
    bool Destination(const Member& member, plat::NameComponents* components, bool* asked, int* error);
    bool AskProgram(const Member& member, plat::NameComponents* components, int* error);
    bool ShouldReplace(const Member& member, const plat::NameComponents& components, bool asked, int* error);
    int WriteFile(const Member& member, const plat::NameComponents& components,
                  const std::function<int(DataSink&)>& produce);
    int Fail(const Member& member, const std::string& why, int error);

    plat::ConfinedFolder m_folder;
    std::string m_destination;  ///< program path ending in a backslash
    Session& m_session;
    Overwrite m_overwrite;
    bool m_keepPaths;
    std::vector<std::pair<plat::NameComponents, plat::FILETIME>> m_folderTimes;
};

}  // namespace zqarc
