#pragma once
// The archiver libraries built here, reached as the running program
// reaches them: an archiver access over real wrappers of the LZH, ZIP, TAR
// and CAB libraries. Installs itself for its lifetime and puts back what
// was there before. Any thread.

#include "archiverwrap/ZQArchiverAccess.h"
#include "archiverwrap/ZQArchiverFactory.h"
#include "archiverwrap/ZQCab32.h"
#include "archiverwrap/ZQTar32.h"
#include "archiverwrap/ZQUnlha32.h"
#include "archiverwrap/ZQUnzip32.h"
#include "platform/VolumeApi.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class ZQRealArchivers final : public ZQArchiverAccess {
public:
    ZQRealArchivers()
    {
        const ZQPath folder = plat::FromHost(ZQY_TEST_ARCHIVER_DIR);
        m_wrappers[kUnlha32] = CreateUnlha32(folder);
        m_wrappers[kUnzip32] = CreateUnzip32(folder);
        m_wrappers[kTar32] = CreateTar32(folder);
        m_wrappers[kCab32] = CreateCab32(folder);
        m_previous = ArchiverAccessHook().Install(this);
    }
    ~ZQRealArchivers() override { ArchiverAccessHook().Install(m_previous); }
    ZQRealArchivers(const ZQRealArchivers&) = delete;
    ZQRealArchivers& operator=(const ZQRealArchivers&) = delete;

    bool IsUsable(Library library) override
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        return m_wrappers[library] && m_wrappers[library]->IsUsable();
    }
    std::unique_ptr<ZQArchiver> Clone(Library library) override
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        if (!m_wrappers[library] || !m_wrappers[library]->IsUsable())
            return nullptr;
        std::unique_ptr<ZQArchiver> clone = m_wrappers[library]->Clone();
        if (!clone || !clone->IsUsable())
            return nullptr;
        ++clones;
        return clone;
    }
    bool IsArchiveFile(Library library, const std::string& file) override
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        return m_wrappers[library] && m_wrappers[library]->IsArchiveFile(file);
    }

    /// A command run on a wrapper of `library` of this set (making test
    /// archives with the library itself); the library's answer.
    int Run(Library library, const std::string& line)
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        return m_wrappers[library]->Command(nullptr, line);
    }

    /// An LZH archive `archive` (program path) of the files `names` below
    /// the folder `base` (program path), made by the LZH library itself.
    bool MakeLzh(const std::string& archive, const std::string& base, const std::vector<std::string>& names)
    {
        std::string line = "a -a1d1x1 -n -gm1 \"" + archive + "\" \"" + base + "\\\"";
        for (const std::string& name : names)
            line += " \"" + name + "\"";
        return Run(kUnlha32, line) == 0;
    }

    std::atomic<int> clones{0};

private:
    std::mutex m_lock;
    std::array<std::unique_ptr<ZQArchiver>, kLibraryCount> m_wrappers;
    ZQArchiverAccess* m_previous = nullptr;
};
