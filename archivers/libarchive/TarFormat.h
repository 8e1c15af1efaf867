#pragma once
// TAR32: the TAR family, single compressed files (gzip, bzip2, compress,
// xz), RPM and DEB.
//   "[-]x[v]f archive [names] [-o folder\]" extracts (replacing existing files)
//   "[-]c[v]f[g|z] archive base\ names" creates a POSIX tar, a GNU tar (g) or
//   a POSIX tar compressed by gzip at level 6 (z)
// After the archive only a final "-o folder" is a switch; everything else
// there is a name.

#include "archivers/core/Format.h"

namespace zqarc {

class TarFormat final : public Format {
public:
    bool AbortsOnZero() const override { return false; }
    bool Check(const std::string& file) override;
    int List(const std::string& file, std::vector<Member>* members) override;
    /// Its listing's first step is the check.
    int ListChecked(const std::string& file, std::vector<Member>* members) override { return List(file, members); }
    int Run(const std::vector<std::string>& words, Session& session) override;
};

}  // namespace zqarc
