#pragma once
// ISH encoding of the file targets of a snapshot into an output folder,
// one library call per file; directories are reported and passed over.

#include "operations/detail/ZQLibraryCaller.h"

namespace zqoperations::detail {

class ZQIshBody {
public:
    ZQIshBody(ZQFileOperator& source, const ZQPath& outputDirectory);

    /// 4; 7 when the library is not usable or a conversion failed.
    int Run();

    /// The command line converting `file` into `outputDirectory`.
    static std::string CommandLine(const std::string& file, const std::string& outputDirectory);

private:
    ZQLibraryCaller m_caller;
    ZQPath m_output;
};

}  // namespace zqoperations::detail
