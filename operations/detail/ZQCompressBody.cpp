/*
 * Archiver command lines are built from a ZQArchiveRequest and run through a ZQLibraryCaller. Run
 * dispatches on the format code. Each path checks that its library is usable, clones an archiver,
 * and checks that the archive and the source folder are passable. The targets are passed as a
 * response file, which is deleted after the call. LZH can first route the targets through
 * ZQIntoArchive to resolve clashes with existing members, and it can finish by turning the archive
 * into a self-extracting file.
 */
#include "operations/detail/ZQCompressBody.h"

#include "archiverwrap/ZQArchiver.h"
#include "archiverwrap/ZQArchiverAccess.h"
#include "filelist/ZQFileOperator.h"
#include "filelist/ZQResponseFile.h"
#include "operations/detail/ZQIntoArchive.h"
#include "platform/FileApi.h"

namespace zqoperations::detail {

namespace {

constexpr int kDone = 4;
constexpr int kCancelled = 5;
constexpr int kFailed = 7;
constexpr int kLastLzhFormat = 7;
constexpr int kLastTarFormat = 10;

}  // namespace

ZQCompressBody::ZQCompressBody(ZQFileOperator& source, const ZQArchiveRequest& request)
    : m_caller(source), m_request(request)
{
}

int ZQCompressBody::Run()
{
    // Codes 0 to 7 go to LZH and codes 8 to 10 go to TAR. Codes 2 to 4 reach CompressLzh but have
    // no method switch there, so they end with 7, as does any code outside 0 to 10.
    if (m_request.format >= 0 && m_request.format <= kLastLzhFormat)
        return CompressLzh();
    if (m_request.format > kLastLzhFormat && m_request.format <= kLastTarFormat)
        return CompressTar();
    return kFailed;
}

std::string ZQCompressBody::LzhMethodSwitch(int format)
{
    switch (format) {
    case 0:
        return "-jm0 ";
    case 1:
        return "-jm1 ";
    case 5:
        return "-jm2 ";
    case 6:
        return "-jm3 ";
    case 7:
        return "-jm4 ";
    default:
        return {};
    }
}

std::string ZQCompressBody::LzhAddCommand(const ZQArchiveRequest& request)
{
    // Example: an add request with format 5 and archive A gives "a -a1d1x1 -n -gm1 -jm2 ", then
    // the quoted A, then a blank. With add false the verb becomes "u".
    return std::string(request.add ? "a" : "u") + " -a1d1x1 -n -gm1 " + LzhMethodSwitch(request.format) +
           QuotedPath(request.archive.GetText()) + " ";
}

std::string ZQCompressBody::TarCommand(int format)
{
    switch (format) {
    case 8:
        return "cvf ";
    case 9:
        return "cvfg ";
    case 10:
        return "cvfz ";
    default:
        return {};
    }
}

int ZQCompressBody::CompressLzh()
{
    m_caller.Slot().SetRunning();
    if (!m_caller.CheckUsable(ZQArchiverAccess::kUnlha32, "UNLHA32.DLL"))
        return kFailed;
    std::unique_ptr<ZQArchiver> archiver = ArchiverAccess().Clone(ZQArchiverAccess::kUnlha32);
    if (!archiver)
        return kFailed;
    const std::string method = LzhMethodSwitch(m_request.format);
    const std::string archive = m_request.archive.GetText();
    const std::string sourceFolder = m_caller.Folder().GetRealPath().GetText();
    // An empty method means a format code without an LZH method switch (2 to 4). This check runs
    // only after the library was found and cloned.
    if (method.empty() || !m_caller.IsPassable(archive) || !m_caller.IsPassable(sourceFolder))
        return kFailed;
    const std::string command = LzhAddCommand(m_request);
    // Each non-parent target is offered to ZQIntoArchive, which resolves clashes with members
    // already in the archive. Unless the outcome is plain, ZQIntoArchive adds the members itself
    // and the whole-folder call below is skipped.
    if (m_request.askAboutMembers) {
        ZQIntoArchive into(m_caller, m_request.archive);
        for (const ZQFileItem* item : m_caller.Targets()) {
            if (!item->IsParentDir())
                into.Take(sourceFolder, item->GetNameText(), item->GetAttributes());
        }
        const int resolved = into.Resolve(*archiver, kLzhListMode);
        if (resolved == kCancelled)
            return kCancelled;
        if (!into.IsPlain())
            return into.Add(*archiver, command, resolved, m_request.writeLock);
    }
    int result = 0;
    {
        // The write lock is held only for this library call, so the self-extracting step that
        // follows runs without it.
        const std::unique_lock<std::mutex> hold = HoldWhileWriting(m_request.writeLock);
        result = CallWithResponseFile(*archiver, ZQArchiverFamily::kLzh, command + QuotedFolder(sourceFolder));
    }
    // The library's cancel code becomes 5. Any other nonzero answer, including the 7 from a
    // missing response file, becomes 7.
    if (result == kArchiverErrorCancelled)
        return kCancelled;
    if (result != 0)
        return kFailed;
    return m_request.selfExtracting ? MakeSelfExtracting(*archiver, sourceFolder) : kDone;
}

int ZQCompressBody::CompressTar()
{
    m_caller.Slot().SetRunning();
    if (!m_caller.CheckUsable(ZQArchiverAccess::kTar32, "TAR32.DLL"))
        return kFailed;
    std::unique_ptr<ZQArchiver> archiver = ArchiverAccess().Clone(ZQArchiverAccess::kTar32);
    if (!archiver)
        return kFailed;
    const std::string archive = m_request.archive.GetText();
    const std::string sourceFolder = m_caller.Folder().GetRealPath().GetText();
    if (!m_caller.IsPassable(archive) || !m_caller.IsPassable(sourceFolder))
        return kFailed;
    // Example: format 10 gives "cvfz ", then the quoted archive, a blank and the quoted folder.
    // TAR takes no write lock and maps no cancel code, so any nonzero answer gives 7.
    const std::string head = TarCommand(m_request.format) + QuotedPath(archive) + " " + QuotedFolder(sourceFolder);
    return CallWithResponseFile(*archiver, ZQArchiverFamily::kTar, head) == 0 ? kDone : kFailed;
}

int ZQCompressBody::CallWithResponseFile(ZQArchiver& archiver, ZQArchiverFamily family, const std::string& head)
{
    // An empty returned name means no response file exists, and 7 goes back in place of a library
    // answer.
    const std::string list = WriteResponseFile(m_caller.Folder(), '\\');
    if (list.empty())
        return kFailed;
    const int result = m_caller.Call(archiver, family, head + " @" + list);
    // The response file is deleted whether the call succeeded or not, before the library's output
    // is reported.
    plat::DeleteFile(list);
    m_caller.ReportOutput(archiver);
    return result;
}

int ZQCompressBody::MakeSelfExtracting(ZQArchiver& archiver, const std::string& sourceFolder)
{
    const std::string archive = m_request.archive.GetText();
    const std::string line = "s " + QuotedPath(archive) + " -gw -d1 -gp0 -n " + QuotedFolder(sourceFolder);
    // The command is renamed for this second library call, which takes no response file and names
    // only the archive and the source folder.
    m_caller.SetCommandName("自己解凍書庫作成");
    const int result = m_caller.Call(archiver, ZQArchiverFamily::kLzh, line);
    m_caller.ReportOutput(archiver);
    if (result != 0)
        return kFailed;
    // The self-extracting file stays; the archive it was made from goes.
    plat::DeleteFile(archive);
    return kDone;
}

}  // namespace zqoperations::detail
