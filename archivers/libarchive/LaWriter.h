#pragma once
// Writing tar archives through libarchive (TAR32's create command).

#include "archivers/core/Session.h"
#include "archivers/core/SourceCollector.h"

#include <string>
#include <vector>

namespace zqarc {

enum class TarStyle {
    kPosix,      ///< ustar, with pax headers where names or sizes need them
    kGnu,        ///< GNU tar
    kPosixGzip,  ///< kPosix compressed by gzip at level 6
};

/// Writes `sources`, collected below `baseFolder`, into a new `archive`
/// (program path), replacing a file there only once the new one is
/// complete. Each file keeps its permission bits, and a link is stored as
/// a link with its own target text.
int CreateTar(const std::string& archive, TarStyle style, const std::vector<SourceEntry>& sources,
              const std::string& baseFolder, Session& session);

}  // namespace zqarc
