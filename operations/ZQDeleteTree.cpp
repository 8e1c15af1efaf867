#include "operations/ZQDeleteTree.h"

#include "operations/ZQFindHandle.h"
#include "operations/ZQLastErrorException.h"
#include "operations/ZQSystemErrorBox.h"
#include "operations/detail/ZQEngineSlot.h"
#include "operations/detail/ZQEntryChecks.h"
#include "platform/FileApi.h"
#include "platform/FindApi.h"
#include "platform/LastError.h"

namespace {

using namespace zqoperations::detail;

// 4 when the link went or the user went past it, 7 on Abort.
int RemoveLink(const std::string& path)
{
    for (;;) {
        ClearAttributes(path);
        if (plat::RemoveDirectory(path))
            return 4;
        switch (AskAfterError("リンク削除")) {
        case ZQErrorChoice::kAbort:
            return 7;
        case ZQErrorChoice::kRetry:
            continue;
        case ZQErrorChoice::kIgnore:
            return 4;
        }
    }
}

void RemoveFile(const std::string& path, const std::string& name)
{
    for (;;) {
        if (plat::DeleteFile(path))
            return;
        const plat::DWORD error = plat::GetLastError();
        ClearAttributes(path);
        if (plat::DeleteFile(path))
            return;
        plat::SetLastError(error);
        switch (AskAfterError("ファイル削除:" + name)) {
        case ZQErrorChoice::kAbort:
            throw ZQLastErrorException(error);
        case ZQErrorChoice::kRetry:
            continue;
        case ZQErrorChoice::kIgnore:
            return;
        }
    }
}

void RemoveEmptyDirectory(const std::string& path)
{
    if (plat::RemoveDirectory(path))
        return;
    const plat::DWORD error = plat::GetLastError();
    ClearAttributes(path);
    if (!plat::RemoveDirectory(path))
        throw ZQLastErrorException(error);
}

// 4, 5 (cancelled) or 7 (an aborted link removal); throws on an aborted file.
int DeleteEntry(const ZQPath& directory, const plat::WIN32_FIND_DATA& data, ZQFileOperator* op,
                const ZQEngineSlot& slot)
{
    const std::string name = data.cFileName;
    const ZQPath path(directory, name);
    const plat::DWORD attributes = data.dwFileAttributes;
    if (attributes & plat::FILE_ATTRIBUTE_SYSTEM) {
        slot.Report("システム属性のため削除しません:" + name + "\r\n");
        return 4;
    }
    if (IsDirectoryLink(attributes))
        return RemoveLink(path);
    if (attributes & plat::FILE_ATTRIBUTE_DIRECTORY)
        return DeleteTree(path, op) == 5 ? 5 : 4;
    RemoveFile(path, name);
    return 4;
}

}  // namespace

int DeleteTree(const ZQPath& directory, ZQFileOperator* op)
{
    if (directory.IsEmpty())
        return 7;
    // Handed a link, remove the link: what it points at is not ours to delete.
    if (IsDirectoryLink(AttributesOf(directory)))
        return RemoveLink(directory);
    const ZQEngineSlot slot(op);
    plat::WIN32_FIND_DATA data;
    ZQFindHandle find(plat::FindFirstFile(ZQPath::Join(directory, "*.*"), &data));
    if (!find.IsValid())
        return 7;
    int result = 4;
    do {
        const std::string name = data.cFileName;
        if (name == "." || name == "..")
            continue;
        if (slot.WaitWhilePausedThenCancelled()) {
            result = 5;
            break;
        }
        slot.SetCurrentItem(name);
        const int entry = DeleteEntry(directory, data, op, slot);
        if (entry == 5) {
            result = 5;
            break;
        }
        if (entry == 7)
            return 7;
    } while (plat::FindNextFile(find.Get(), &data));
    find.Close();
    if (result != 5)
        RemoveEmptyDirectory(directory);
    return result;
}
