#pragma once
// UNLHA32's commands on LZH archives:
//   x / e  extract (with / without folders): "x [switches] archive [folder\] [names]"
//   a / u  add (replacing members) / update (only newer files):
//          "a [switches] archive base\ names"; -jm0..4 pick -lh0-, -lh1-,
//          -lh5-, -lh6-, -lh7-; -a1 takes hidden and system files, -d1 adds
//          folder entries, -x1 keeps paths below the base folder
//   d      delete members: "d [switches] archive names"
//   n      rename members, asking the program for each new name
//   j      "j new.lzh source output\": the archive inside `source` (a
//          self-extracting file) is written as output\new.lzh
//   s      make a self-extracting file: not possible here (no extractor
//          program for this system), answered with an error
// Extraction: -c1 or -y1 replace existing files, otherwise only older ones
// are replaced; with a member callback installed, the program decides.

#include "archivers/core/Format.h"

namespace zqarc {

class LzhFormat final : public Format {
public:
    bool AbortsOnZero() const override { return true; }
    bool Check(const std::string& file) override;
    int List(const std::string& file, std::vector<Member>* members) override;
    int Run(const std::vector<std::string>& words, Session& session) override;
};

}  // namespace zqarc
