#pragma once
// The command bodies of LzhFormat, on a parsed command line.

#include "archivers/core/CommandLine.h"
#include "archivers/core/Session.h"

#include <string>
#include <vector>

namespace zqarc {

struct LzhCommandLine {
    char command = 0;
    SwitchSet switches {{"a", "c", "d", "m", "n", "x", "y", "jm", "jf", "jsb", "jyo", "gm", "gw", "gp"}};
    std::string archive;
    std::string folder;  ///< the base or destination folder, or ""
    std::vector<std::string> names;
    std::string source;  ///< "j": the archive to take the members from
};

int ExtractLzh(const LzhCommandLine& line, Session& session);
int AddToLzh(const LzhCommandLine& line, Session& session);
int DeleteFromLzh(const LzhCommandLine& line, Session& session);
int RenameInLzh(const LzhCommandLine& line, Session& session);
int JoinLzh(const LzhCommandLine& line, Session& session);

}  // namespace zqarc
