#pragma once
// Creating an archive from the targets of a snapshot: LZH (format codes 0
// to 7, optionally turned into a self-extracting file afterwards) or TAR
// (8 to 10). The library gets the source folder and a response file of the
// targets' names; its output goes into the report.

#include "operations/detail/ZQLibraryCaller.h"

#include <string>
#include <vector>

struct ZQArchiveRequest;

namespace zqoperations::detail {

class ZQCompressBody {
public:
    ZQCompressBody(ZQFileOperator& source, const ZQArchiveRequest& request);

    /// 4, 5 (cancelled in the library) or 7.
    int Run();

    /// The LZH method switch of a format code ("-jm2 " for 5); "" for a
    /// code without one.
    static std::string LzhMethodSwitch(int format);
    /// The LZH add ("a") or update ("u") of `request`: the command, its
    /// switches and the archive, ending in a blank.
    static std::string LzhAddCommand(const ZQArchiveRequest& request);
    /// The TAR command of a format code ("cvfz " for 10); "" for another code.
    static std::string TarCommand(int format);

private:
    int CompressLzh();
    int CompressTar();
    int MakeSelfExtracting(ZQArchiver& archiver, const std::string& sourceFolder);
    /// The library's answer for the line `head` + the response file; 7
    /// without a response file.
    int CallWithResponseFile(ZQArchiver& archiver, ZQArchiverFamily family, const std::string& head);

    ZQLibraryCaller m_caller;
    const ZQArchiveRequest& m_request;
};

}  // namespace zqoperations::detail
