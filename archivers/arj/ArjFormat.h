#pragma once
// UNARJ32J: ARJ archives through the arj program (extraction only).
//   "x [-u] archive [folder\]" extracts every member: -u replaces only
//   older files, otherwise existing files are replaced.
// The archive's headers are read first: an archive with an unsafe name or
// an encrypted member is refused whole. arj then extracts into an empty
// private folder, and the files are moved into the destination from
// there, so that nothing arj writes can land outside it.

#include "archivers/core/Format.h"

namespace zqarc {

class ArjFormat final : public Format {
public:
    bool AbortsOnZero() const override { return true; }
    bool Check(const std::string& file) override;
    int List(const std::string& file, std::vector<Member>* members) override;
    int Run(const std::vector<std::string>& words, Session& session) override;
};

}  // namespace zqarc
