#pragma once
// CAB32: CAB archives, and cabinets inside other files (setup programs),
// through libmspack (MSZIP, LZX and Quantum); reading only.
//   "[-x] [-n] [-i] archive [folder\] [names]" extracts, replacing existing
//   files; -n and -i are taken and have no effect here.
// Names not flagged as UTF-8 are read as CP932 when they are not valid UTF-8.

#include "archivers/core/Format.h"

namespace zqarc {

class CabFormat final : public Format {
public:
    bool AbortsOnZero() const override { return true; }
    bool Check(const std::string& file) override;
    int List(const std::string& file, std::vector<Member>* members) override;
    int Run(const std::vector<std::string>& words, Session& session) override;
};

}  // namespace zqarc
