#pragma once
// UNZIP32: ZIP archives, self-extracting ones included; reading only.
//   "[-x] [-o | -u] [--i] archive [folder\] [names]" extracts (extracting is
//   all it does, so -x may be left out): -o replaces existing files,
//   otherwise only older ones are replaced. "--i" is taken and has no
//   effect here.
// Names not flagged as UTF-8 are read as CP932 when they are not valid UTF-8.

#include "archivers/core/Format.h"

namespace zqarc {

class ZipFormat final : public Format {
public:
    bool AbortsOnZero() const override { return false; }
    bool Check(const std::string& file) override;
    int List(const std::string& file, std::vector<Member>* members) override;
    /// Its listing's first step is the check.
    int ListChecked(const std::string& file, std::vector<Member>* members) override { return List(file, members); }
    int Run(const std::vector<std::string>& words, Session& session) override;
};

}  // namespace zqarc
