#pragma once
// UNRAR32: RAR 4 and 5 archives; extraction only.
//   "[-x] [-u] [-o] archive [folder\] [names]": -u replaces only older files,
//   -o every existing one; without either only older ones are replaced.

#include "archivers/core/Format.h"

namespace zqarc {

class RarFormat final : public Format {
public:
    bool AbortsOnZero() const override { return true; }
    bool Check(const std::string& file) override;
    int List(const std::string& file, std::vector<Member>* members) override;
    /// Its listing's first step is the check.
    int ListChecked(const std::string& file, std::vector<Member>* members) override { return List(file, members); }
    int Run(const std::vector<std::string>& words, Session& session) override;
};

}  // namespace zqarc
