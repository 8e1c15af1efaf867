// New empty files named after today's date.

#include "filelist/ZQFileOperator.h"

#include "common/ZQFileUtil.h"
#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQFileOperatorServices.h"
#include "platform/FileApi.h"
#include "platform/LastError.h"
#include "platform/TimeApi.h"

#include <cstdio>

namespace {

// How often a free name is sought again when another program takes the
// one found before this one could create it.
constexpr int kCreateAttempts = 8;

}  // namespace

int ZQFileOperator::NewFile()
{
    // MakeDatedName answers 1 on success or kFailed. The marks are cleared only after success, so
    // a failed creation leaves the user's marks in place.
    const int result = MakeDatedName("", "新規ファイル", "TXT");
    if (result == 1)
        ClearMarks();
    return result;
}

int ZQFileOperator::NewFileTray()
{
    // As NewFile, with the FTR extension and its own base name.
    const int result = MakeDatedName("", "新規トレイ", "FTR");
    if (result == 1)
        ClearMarks();
    return result;
}

std::string ZQFileOperator::DatedName(const std::string& base, const std::string& extension,
                                      const plat::SYSTEMTIME& today)
{
    char monthDay[8];
    // Month and day are written as two digits each, reduced modulo 100 so the text stays at four
    // characters and fits the buffer with its terminator. For example, 7 March gives "0307".
    std::snprintf(monthDay, sizeof monthDay, "%02u%02u", today.wMonth % 100u, today.wDay % 100u);
    ZQPath name(base + monthDay);
    return name.AddExtension(extension);
}

int ZQFileOperator::MakeDatedName(const std::string&, const std::string& base, const std::string& extension)
{
    plat::SYSTEMTIME today;
    plat::GetLocalTime(&today);
    // The name is placed in the folder's real path and dated with the local date at the moment of
    // the call.
    const ZQPath wanted(GetRealPath().GetText(), DatedName(base, extension, today));
    ZQPath created = wanted;
    if (!CreateDatedFile(wanted, created)) {
        const plat::DWORD error = plat::GetLastError();
        // `created` holds the last name tried, so the message names that file together with the
        // system text of the error CreateDatedFile left.
        ThreadMessageBox(created.GetText() + "\n" + plat::FormatMessage(error), "ファイル作成失敗", MB_ICONERROR);
        return kFailed;
    }
    const std::string name = created.GetFileName();
    // The cursor is remembered and moved to the final name, which can differ from `wanted` when
    // MakeUniqueFileName chose another.
    RememberCursor(GetRealPath(), name);
    FileOperatorServices().MoveCursorTo(GetRealPath(), name);
    return 1;
}

bool ZQFileOperator::CreateDatedFile(const ZQPath& wanted, ZQPath& created)
{
    // Each pass asks MakeUniqueFileName for a free name derived from `wanted` and creates it with
    // CREATE_NEW. Only an already-exists failure, where another program took the name in between,
    // leads to another pass, up to kCreateAttempts passes in all.
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        if (!MakeUniqueFileName(wanted, created)) {
            plat::SetLastError(plat::ERROR_FILE_EXISTS);
            return false;
        }
        // Exclusive: a file that appeared since the name was found is never truncated.
        const plat::HANDLE file = plat::CreateFile(created, plat::GENERIC_WRITE, plat::CREATE_NEW);
        if (file != plat::INVALID_HANDLE_VALUE) {
            plat::CloseHandle(file);
            return true;
        }
        const plat::DWORD error = plat::GetLastError();
        // Any other error from CreateFile ends the loop at once and is left for the caller to
        // report.
        if (error != plat::ERROR_FILE_EXISTS && error != plat::ERROR_ALREADY_EXISTS)
            return false;
    }
    return false;
}
