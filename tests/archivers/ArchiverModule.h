/*
 * Loads one built archiver shared library from the test archiver folder through plat::LoadLibrary
 * and takes its entry table from the kArchiverGetEntries export. Run sends a command line and
 * returns its code with the text written to a 64 KiB buffer. Check asks checkArchive, and List
 * walks the members with openArchive, findFirst, findNext and closeArchive. A failed load or
 * lookup records a failed expectation and leaves Entries() on a value-initialized table.
 */
#pragma once
// One built archiver library, loaded as the program loads it, with its
// entries reached through its table.

#include "archivers/ArchiverApi.h"
#include "platform/ModuleApi.h"
#include "platform/VolumeApi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class ArchiverModule {
public:
    /// `name`: "UNLHA32", "UNZIP32", ...
    explicit ArchiverModule(const std::string& name)
    {
        m_module = plat::LoadLibrary(plat::FromHost(std::string(ZQY_TEST_ARCHIVER_DIR) + "/" + name + ".so"));
        EXPECT_NE(m_module, nullptr) << name;
        const auto getEntries = reinterpret_cast<ArchiverGetEntriesProc>(plat::GetProcAddress(m_module, kArchiverGetEntries));
        EXPECT_NE(getEntries, nullptr) << name;
        m_entries = getEntries != nullptr ? getEntries() : &m_none;
    }
    ~ArchiverModule()
    {
        if (m_module != nullptr)
            plat::FreeLibrary(m_module);
    }
    // Copying is removed because the destructor frees the library, which a copy would free a
    // second time.
    ArchiverModule(const ArchiverModule&) = delete;
    ArchiverModule& operator=(const ArchiverModule&) = delete;

    const ArchiverEntries& Entries() const { return *m_entries; }

    struct Result {
        int code = 0;
        std::string output;
    };

    Result Run(const std::string& commandLine, ArchiverWindow window = nullptr) const
    {
        std::string buffer(0x10000, '\0');
        Result result;
        result.code = Entries().command(window, commandLine.c_str(), buffer.data(),
                                                      static_cast<std::uint32_t>(buffer.size()));
        // c_str() makes the result stop at the first NUL, so only the text the library wrote is
        // kept.
        result.output = buffer.c_str();
        return result;
    }

    bool Check(const std::string& file) const
    {
        return Entries().checkArchive(file.c_str(), 0) != 0;
    }

    struct Listed {
        std::string name;
        std::uint32_t size = 0;
        std::int32_t attributes = 0;
    };

    /// Every member through OpenArchive, FindFirst and FindNext; `end` gets
    /// the answer that ended the listing.
    std::vector<Listed> List(const std::string& file, int* end = nullptr) const
    {
        std::vector<Listed> members;
        ArchiveHandle archive = Entries().openArchive(nullptr, file.c_str(), 0x00800202);
        if (archive == nullptr) {
            // -2 reports that the archive could not be opened; the member list stays empty.
            if (end != nullptr)
                *end = -2;
            return members;
        }
        ArchiveMemberInfo info {};
        int answer = Entries().findFirst(archive, "*", &info);
        // Members are gathered while the answer is 0; the first other answer ends the walk and is
        // what end receives.
        while (answer == 0) {
            members.push_back({info.fileName, info.originalSize, Entries().getAttribute(archive)});
            answer = Entries().findNext(archive, &info);
        }
        if (end != nullptr)
            *end = answer;
        EXPECT_EQ(Entries().closeArchive(archive), 0);
        return members;
    }

private:
    plat::HMODULE m_module = nullptr;
    ArchiverEntries m_none {};
    // Starts on m_none, so Entries() has a table to refer to when the constructor found none.
    const ArchiverEntries* m_entries = &m_none;
};
