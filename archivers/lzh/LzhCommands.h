#pragma once
// The command bodies of LzhFormat, on a parsed command line.

#include "archivers/core/CommandLine.h"
#include "archivers/core/Session.h"

#include <string>
#include <vector>

namespace zqarc {

struct LzhCommandLine {
    char command = 0;
    /// Besides the usual ones, "-jn1": an add that puts changes back into
    /// the archive, which must be there; it is never made anew.
    SwitchSet switches {{"a", "c", "d", "m", "n", "x", "y", "jm", "jf", "jn", "jsb", "jyo", "gm", "gw", "gp"}};
    std::string archive;
    std::string folder;  ///< the base or destination folder, or ""
    std::vector<std::string> names;
    std::string source;  ///< "j": the archive to take the members from
};

/// Reads a command line split into words: the command, switches up to the
/// archive (for "s" after it too), then what the command takes. False
/// (reported) for a line that is not one.
bool ReadLzhCommandLine(const std::vector<std::string>& words, LzhCommandLine* line, Session& session);

int ExtractLzh(const LzhCommandLine& line, Session& session);
int AddToLzh(const LzhCommandLine& line, Session& session);
int DeleteFromLzh(const LzhCommandLine& line, Session& session);
int RenameInLzh(const LzhCommandLine& line, Session& session);
int JoinLzh(const LzhCommandLine& line, Session& session);

}  // namespace zqarc
