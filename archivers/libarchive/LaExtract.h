#pragma once
// Extraction through libarchive, shared by UNZIP32, TAR32 and UNRAR32.

#include "archivers/core/Extractor.h"
#include "archivers/core/Wildcard.h"
#include "archivers/libarchive/LaReader.h"

namespace zqarc {

/// Extracts the members of `archive` that `targets` name into `destination`.
int ExtractWithLibarchive(const std::string& archive, LaKind kind, const std::string& destination, Overwrite overwrite,
                          const TargetSet& targets, Session& session);

}  // namespace zqarc
