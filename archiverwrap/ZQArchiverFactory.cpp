/*
 * Builds every archiver wrapper through one template. The library is looked for only as a file in
 * the given folder, and the wrapper is loaded as an instance of its own or left unloaded. Each
 * Create function instantiates the template for one wrapper type, and GetArchiverFolder gives the
 * default folder.
 */
#include "archiverwrap/ZQArchiverFactory.h"

#include "common/ZQFileUtil.h"
#include "platform/FileApi.h"

namespace {

template <class Wrapper>
std::unique_ptr<Wrapper> Create(const ZQPath& folder)
{
    auto wrapper = std::make_unique<Wrapper>();
    std::string library;
    // An empty folder, a missing file or a directory with that name leaves the path empty before
    // LoadInstance is called. The wrapper is returned in every case, loaded or not.
    if (!folder.IsEmpty()) {
        library = ZQPath::Join(folder, wrapper->GetLibraryFileName());
        const plat::DWORD attributes = plat::GetFileAttributes(library);
        if (attributes == plat::INVALID_FILE_ATTRIBUTES || (attributes & plat::FILE_ATTRIBUTE_DIRECTORY) != 0)
            library.clear();
    }
    wrapper->LoadInstance(library);
    return wrapper;
}

}  // namespace

ZQPath GetArchiverFolder()
{
    return ZQPath(GetModuleDir(), "archivers");
}

std::unique_ptr<ZQUnlha32> CreateUnlha32(const ZQPath& folder)
{
    return Create<ZQUnlha32>(folder);
}

std::unique_ptr<ZQUnzip32> CreateUnzip32(const ZQPath& folder)
{
    return Create<ZQUnzip32>(folder);
}

std::unique_ptr<ZQTar32> CreateTar32(const ZQPath& folder)
{
    return Create<ZQTar32>(folder);
}

std::unique_ptr<ZQCab32> CreateCab32(const ZQPath& folder)
{
    return Create<ZQCab32>(folder);
}

std::unique_ptr<ZQUnrar32> CreateUnrar32(const ZQPath& folder)
{
    return Create<ZQUnrar32>(folder);
}

std::unique_ptr<ZQIsh32> CreateIsh32(const ZQPath& folder)
{
    return Create<ZQIsh32>(folder);
}

std::unique_ptr<ZQUnarj32> CreateUnarj32(const ZQPath& folder)
{
    return Create<ZQUnarj32>(folder);
}
