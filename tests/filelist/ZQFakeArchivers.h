#pragma once
// A ZQArchiverCheck for tests: the libraries the test says are loaded, and
// the executables the LZH library takes for self-extracting archives.
// Installs itself for its lifetime and puts back what was there before.

#include "filelist/ZQArchiverCheck.h"

#include <set>
#include <string>
#include <utility>

class ZQFakeArchivers final : public ZQArchiverCheckStandIn {
public:
    explicit ZQFakeArchivers(std::set<Library> loaded = {}, std::set<std::string> selfExtracting = {})
        : loaded(std::move(loaded)), selfExtracting(std::move(selfExtracting)), m_previous(ArchiverCheckHook().Install(this))
    {
    }
    ~ZQFakeArchivers() override { ArchiverCheckHook().Install(m_previous); }
    ZQFakeArchivers(const ZQFakeArchivers&) = delete;
    ZQFakeArchivers& operator=(const ZQFakeArchivers&) = delete;

    bool IsLoaded(Library library) override { return loaded.count(library) != 0; }
    bool IsSelfExtractingLzh(const ZQPath& file) override { return selfExtracting.count(file.GetText()) != 0; }

    std::set<Library> loaded;
    /// Paths exactly as asked.
    std::set<std::string> selfExtracting;

private:
    ZQArchiverCheck* m_previous;
};
