#pragma once
// Turning the marked LZH archives of a snapshot into self-extracting files
// in an output folder, and other archives the LZH library reads (a
// self-extracting file) back into LZH archives there. Directories are
// passed over; a file the library does not take is reported.

#include "operations/detail/ZQLibraryCaller.h"

class ZQArchiver;

namespace zqoperations::detail {

class ZQSelfExtractBody {
public:
    ZQSelfExtractBody(ZQFileOperator& source, const ZQPath& outputDirectory);

    /// 4; 5 once cancelled; 7 without a target, without the library, after
    /// a path that cannot be passed, or once the library answered an error
    /// (after "UNLHA32.DLLからエラーリターン").
    int Run();

    /// The command line for the archive `file` (the item `name`).
    static std::string CommandLine(const std::string& file, const std::string& name,
                                   const std::string& outputDirectory);

private:
    /// Converts `file` (the item `name`); whether the command goes on.
    bool Convert(ZQArchiver& archiver, const std::string& file, const std::string& name);

    ZQLibraryCaller m_caller;
    ZQPath m_output;
};

}  // namespace zqoperations::detail
