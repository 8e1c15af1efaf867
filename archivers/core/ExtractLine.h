#pragma once
// The command lines of the libraries that only extract (UNZIP32, CAB32,
// UNRAR32): switches, the archive, an optional destination folder ending
// in a separator, then names.

#include "archivers/core/CommandLine.h"
#include "archivers/core/Session.h"

#include <string>
#include <vector>

namespace zqarc {

struct ExtractLine {
    explicit ExtractLine(std::vector<std::string> known) : switches(std::move(known)) {}

    SwitchSet switches;
    std::string archive;
    std::string folder;
    std::vector<std::string> names;
};

/// False (reported) for an unknown switch, no archive or an unreadable response file.
bool ReadExtractLine(const std::vector<std::string>& words, ExtractLine* line, Session& session);

}  // namespace zqarc
