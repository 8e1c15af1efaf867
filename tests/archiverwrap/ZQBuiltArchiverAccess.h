#pragma once
// The archiver access of the running program for tests: the libraries
// built with the program (ZQY_TEST_ARCHIVER_DIR), loaded as the services
// object loads them, each call on a private clone. ISH32 is not built, so
// it stays unusable. Installs itself for its lifetime.

#include "archiverwrap/ZQArchiverAccess.h"
#include "archiverwrap/ZQArchiverFactory.h"
#include "platform/VolumeApi.h"

#include <array>
#include <memory>
#include <mutex>
#include <string>

class ZQBuiltArchiverAccess final : public ZQArchiverAccess {
public:
    ZQBuiltArchiverAccess()
    {
        const ZQPath folder = plat::FromHost(ZQY_TEST_ARCHIVER_DIR);
        m_wrappers = {CreateUnlha32(folder), CreateUnzip32(folder), CreateTar32(folder), CreateCab32(folder),
                      CreateUnrar32(folder), CreateIsh32(folder),   CreateUnarj32(folder)};
        m_previous = ArchiverAccessHook().Install(this);
    }
    ~ZQBuiltArchiverAccess() override { ArchiverAccessHook().Install(m_previous); }
    ZQBuiltArchiverAccess(const ZQBuiltArchiverAccess&) = delete;
    ZQBuiltArchiverAccess& operator=(const ZQBuiltArchiverAccess&) = delete;

    bool IsUsable(Library library) override { return m_wrappers[library]->IsUsable(); }
    std::unique_ptr<ZQArchiver> Clone(Library library) override
    {
        if (!IsUsable(library))
            return nullptr;
        std::unique_ptr<ZQArchiver> clone = m_wrappers[library]->Clone();
        return clone && clone->IsUsable() ? std::move(clone) : nullptr;
    }
    bool IsArchiveFile(Library library, const std::string& file) override
    {
        const std::lock_guard<std::mutex> hold(m_calls);
        return IsUsable(library) && m_wrappers[library]->IsArchiveFile(file);
    }

private:
    std::array<std::unique_ptr<ZQArchiver>, kLibraryCount> m_wrappers;
    std::mutex m_calls;
    ZQArchiverAccess* m_previous = nullptr;
};
