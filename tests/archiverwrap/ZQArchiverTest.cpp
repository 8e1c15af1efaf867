/*
 * Checks the archiver wrappers against fake libraries built into three sets under
 * ZQY_FAKE_ARCHIVERS: full, no_find_next and no_optional. Each fake answers command words such as
 * count, lines, fill, fail, seconds, dos and filetime, so a test steers the library through
 * Command and then reads the result back through the wrapper. The tests cover loading without
 * copies, required versus optional entries, Release, Clone, and CRLF output with buffer growth.
 * They also cover IsArchiveFile's extension rules, each library's member time form, UNRAR32's zero
 * answers and ISH's buffered command line.
 */
#include "archiverwrap/ZQArchiver.h"

#include "archiverwrap/ZQArchiverFactory.h"
#include "platform/FileApi.h"
#include "platform/FindApi.h"
#include "platform/ModuleApi.h"
#include "platform/ShellFolders.h"
#include "platform/TimeApi.h"
#include "platform/VolumeApi.h"
#include "tests/support/ZQScopedCurrentDir.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

namespace {

ZQPath Fakes(const std::string& set)
{
    // The set name picks one build of the fake library, and the path is converted from host form
    // to the program's path form.
    return plat::FromHost(std::string(ZQY_FAKE_ARCHIVERS) + "/" + set);
}

// What the program's temporary folder holds: no library is ever copied there.
std::set<std::string> TemporaryFiles()
{
    std::set<std::string> names;
    plat::WIN32_FIND_DATA data;
    // If the folder cannot be searched, the empty set is returned, and comparisons then see no
    // change.
    plat::HANDLE find = plat::FindFirstFile(plat::GetTempPath() + "*", &data);
    if (find == plat::INVALID_HANDLE_VALUE)
        return names;
    do {
        names.insert(data.cFileName);
    } while (plat::FindNextFile(find, &data));
    plat::FindClose(find);
    return names;
}

using Factory = std::function<std::unique_ptr<ZQArchiver>(const ZQPath&)>;

// dll is the name GetDllName must report for the wrapper that create builds.
struct Kind {
    const char* dll;
    Factory create;
};

const std::vector<Kind>& Kinds()
{
    // The table is built once, on the first call, and shared by every test.
    static const std::vector<Kind> kinds = {
        {"UNLHA32.DLL", [](const ZQPath& f) { return std::unique_ptr<ZQArchiver>(CreateUnlha32(f)); }},
        {"UNZIP32.DLL", [](const ZQPath& f) { return std::unique_ptr<ZQArchiver>(CreateUnzip32(f)); }},
        {"TAR32.DLL", [](const ZQPath& f) { return std::unique_ptr<ZQArchiver>(CreateTar32(f)); }},
        {"CAB32.DLL", [](const ZQPath& f) { return std::unique_ptr<ZQArchiver>(CreateCab32(f)); }},
        {"UNRAR32.DLL", [](const ZQPath& f) { return std::unique_ptr<ZQArchiver>(CreateUnrar32(f)); }},
        {"ISH32.DLL", [](const ZQPath& f) { return std::unique_ptr<ZQArchiver>(CreateIsh32(f)); }},
        {"UNARJ32J.DLL", [](const ZQPath& f) { return std::unique_ptr<ZQArchiver>(CreateUnarj32(f)); }},
    };
    return kinds;
}

// Each test counts the copies in a private temporary folder of its own:
// tests run side by side.
class ZQArchiverTest : public ::testing::Test {
protected:
    ZQPrivateHome m_home;
};

}  // namespace

TEST_F(ZQArchiverTest, FactoriesLoadInstancesOfTheirOwnWithoutCopies)
{
    const std::set<std::string> before = TemporaryFiles();
    {
        std::vector<std::unique_ptr<ZQArchiver>> wrappers;
        for (const Kind& kind : Kinds()) {
            SCOPED_TRACE(kind.dll);
            // All seven wrappers load from the same folder at once, and each must report its own
            // name and the fake's version, 123.
            wrappers.push_back(kind.create(Fakes("full")));
            EXPECT_TRUE(wrappers.back()->IsLoaded());
            EXPECT_TRUE(wrappers.back()->IsComplete());
            EXPECT_EQ(wrappers.back()->GetDllName(), kind.dll);
            EXPECT_EQ(wrappers.back()->GetVersion(), 123);
        }
        // This is checked while every library is still loaded, so a copy made at load time would
        // show up here.
        EXPECT_EQ(TemporaryFiles(), before);
    }
    // The wrappers are destroyed by now, and the library file they loaded must still exist.
    EXPECT_NE(plat::GetFileAttributes(ZQPath::Join(Fakes("full"), "UNLHA32.so")), plat::INVALID_FILE_ATTRIBUTES);
}

TEST_F(ZQArchiverTest, AMissingRequiredEntryLeavesTheWrapperIncompleteWhileOptionalOnesMayBeMissing)
{
    // This build has no findNext entry. The wrapper still loads but is not complete.
    auto withoutFindNext = CreateUnlha32(Fakes("no_find_next"));
    EXPECT_TRUE(withoutFindNext->IsLoaded());
    EXPECT_FALSE(withoutFindNext->IsComplete());

    auto withoutOptional = CreateUnlha32(Fakes("no_optional"));
    EXPECT_TRUE(withoutOptional->IsUsable());
    // The optional entry is absent, so the wrapper answers 0. The full build below reaches the
    // fake, which answers 1.
    EXPECT_EQ(withoutOptional->SetEnumMembersProc(nullptr), 0);
    EXPECT_EQ(CreateUnlha32(Fakes("full"))->SetEnumMembersProc(nullptr), 1);
}

TEST_F(ZQArchiverTest, WithoutALibraryEveryCallAnswersNothingAndNothingIsLeftBehind)
{
    ZQTempTree tree;
    // A library in the current directory is never taken.
    plat::CopyFile(ZQPath::Join(Fakes("full"), "UNLHA32.so"), plat::FromHost(tree.Host("UNLHA32.so")), plat::FALSE);
    ZQScopedCurrentDir kept;
    plat::SetCurrentDirectory(plat::FromHost(tree.Root()));
    const std::set<std::string> before = TemporaryFiles();
    auto lha = CreateUnlha32(plat::FromHost(tree.Host("empty")));
    EXPECT_FALSE(lha->IsLoaded());
    EXPECT_FALSE(lha->IsComplete());
    // Without a library, every call gives an empty answer: 0, false or nullptr.
    EXPECT_EQ(lha->Command(nullptr, "echo x"), 0);
    EXPECT_FALSE(lha->FixLineEnds());
    EXPECT_EQ(lha->Clone(), nullptr);
    EXPECT_EQ(lha->OpenArchive(nullptr, "yes.lzh", 0), nullptr);
    ZQFileTime time;
    EXPECT_FALSE(lha->GetWriteTime(nullptr, &time));
    // The extension alone still counts for ".lzh". "yes.exe" is refused because no library can be
    // asked, whereas a loaded UNLHA32 accepts it in the table below.
    EXPECT_TRUE(lha->IsArchiveFile("C:\\a.lzh"));
    EXPECT_FALSE(lha->IsArchiveFile("C:\\yes.exe"));
    EXPECT_EQ(TemporaryFiles(), before);

    ZQUnlha32 direct;
    // An empty path never loads.
    EXPECT_FALSE(direct.Load(""));
}

TEST_F(ZQArchiverTest, ReleaseLetsGoOfTheLibraryAndLeavesItsFile)
{
    ZQTempTree tree;
    const std::string library = plat::FromHost(tree.Host("UNLHA32.so"));
    ASSERT_TRUE(plat::CopyFile(ZQPath::Join(Fakes("full"), "UNLHA32.so"), library, plat::FALSE));
    {
        ZQUnlha32 direct;
        EXPECT_TRUE(direct.Load(library));
        // Release unloads the library, and the file it was loaded from must remain on disk after
        // the wrapper is gone.
        EXPECT_TRUE(direct.Release());
        EXPECT_FALSE(direct.IsLoaded());
    }
    EXPECT_NE(plat::GetFileAttributes(library), plat::INVALID_FILE_ATTRIBUTES);
}

TEST_F(ZQArchiverTest, ClonesLoadSeparateInstancesWithoutCopyingTheLibrary)
{
    const std::set<std::string> before = TemporaryFiles();
    auto lha = CreateUnlha32(Fakes("full"));
    // The fake counts commands per loaded instance. Its "1" here, and the "1" each clone gets,
    // show that every wrapper holds a separate instance.
    ASSERT_EQ(lha->Command(nullptr, "count"), 0);
    EXPECT_STREQ(lha->GetOutput(), "1");
    std::unique_ptr<ZQArchiver> clone = lha->Clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->IsUsable());
    EXPECT_EQ(clone->GetDllName(), "UNLHA32.DLL");
    clone->Command(nullptr, "count");
    EXPECT_STREQ(clone->GetOutput(), "1");
    lha->Command(nullptr, "count");
    // The original's count goes on to 2, untouched by the clone's command.
    EXPECT_STREQ(lha->GetOutput(), "2");
    std::unique_ptr<ZQArchiver> second = clone->Clone();
    ASSERT_NE(second, nullptr);
    second->Command(nullptr, "count");
    EXPECT_STREQ(second->GetOutput(), "1");
    EXPECT_EQ(TemporaryFiles(), before);

    EXPECT_TRUE(clone->Release());
    EXPECT_FALSE(clone->IsLoaded());
    // A released wrapper has nothing to clone.
    EXPECT_EQ(clone->Clone(), nullptr);
    second->Command(nullptr, "count");
    // second was cloned from clone but loaded its own instance, so it keeps working, and its count
    // reaches 2, after clone is released.
    EXPECT_STREQ(second->GetOutput(), "2");
}

TEST_F(ZQArchiverTest, OutputComesBackWithWindowsLineEndsAndAFullBufferGrowsRatherThanLoseItsEnd)
{
    auto zip = CreateUnzip32(Fakes("full"));
    // Before any command there is no output to convert, so this answers false.
    EXPECT_FALSE(zip->FixLineEnds());
    ASSERT_EQ(zip->Command(nullptr, "lines 10"), 0);
    ASSERT_TRUE(zip->FixLineEnds());
    std::string expected;
    for (int k = 1; k <= 10; ++k)
        expected += "line " + std::to_string(k) + "\r\n";
    EXPECT_EQ(zip->GetOutput(), expected);

    // fill repeats "ab\n" until the buffer the wrapper passed is full, so the last line may be
    // cut.
    ASSERT_EQ(zip->Command(nullptr, "fill"), 0);
    const std::string filled = zip->GetOutput();
    EXPECT_GE(filled.size(), ZQArchiver::kBufferSize - 3);
    ASSERT_TRUE(zip->FixLineEnds());
    const std::string full = zip->GetOutput();
    // Nothing is cut: every line end kept both characters, the last one too.
    EXPECT_EQ(full.size(), filled.size() + static_cast<std::size_t>(std::count(filled.begin(), filled.end(), '\n')));
    EXPECT_EQ(full.find("\n\n"), std::string::npos);
    EXPECT_EQ(full.find("b\n"), std::string::npos);
    // The output no longer fits the old buffer, so the buffer must have grown.
    EXPECT_GT(zip->GetBufferSize(), full.size());

    // The library's error code comes back unchanged.
    EXPECT_EQ(zip->Command(nullptr, "fail"), 0x8005);
}

TEST_F(ZQArchiverTest, IsArchiveFileGoesByExtensionAndAsksTheLibraryWhereItsKindSays)
{
    auto lha = CreateUnlha32(Fakes("full"));
    auto zip = CreateUnzip32(Fakes("full"));
    auto tar = CreateTar32(Fakes("full"));
    auto cab = CreateCab32(Fakes("full"));
    auto rar = CreateUnrar32(Fakes("full"));
    auto arj = CreateUnarj32(Fakes("full"));
    auto ish = CreateIsh32(Fakes("full"));
    // The stand-in's archive check accepts names holding "yes".
    struct Row {
        ZQArchiver* wrapper;
        const char* file;
        bool expected;
    };
    // lha, zip, cab, rar and arj go by extension, case-insensitively, and otherwise ask the fake,
    // so "yes.EXE" passes for lha. tar goes only by its list of extensions, so "yes.tbz" fails.
    // ish accepts only what the fake accepts, whatever the extension.
    const Row rows[] = {
        {lha.get(), "C:\\a.lzh", true},   {lha.get(), "C:\\A.LzH", true},  {lha.get(), "C:\\a.exe", false},
        {lha.get(), "C:\\yes.EXE", true}, {lha.get(), "C:\\yes.zip", false},
        {zip.get(), "C:\\a.zip", true},   {zip.get(), "C:\\a.Jar", true},  {zip.get(), "C:\\a.war", true},
        {zip.get(), "C:\\a.ear", true},   {zip.get(), "C:\\yes.exe", true}, {zip.get(), "C:\\yes.lzh", false},
        {tar.get(), "C:\\a.tar.gz", true}, {tar.get(), "C:\\a.tgz", true}, {tar.get(), "C:\\a.TAZ", true},
        {tar.get(), "C:\\a.bz2", true},   {tar.get(), "C:\\a.z", true},    {tar.get(), "C:\\a.rpm", true},
        {tar.get(), "C:\\a.deb", true},   {tar.get(), "C:\\a.tar", true},  {tar.get(), "C:\\yes.tbz", false},
        {cab.get(), "C:\\a.cab", true},   {cab.get(), "C:\\yes.exe", true}, {cab.get(), "C:\\a.exe", false},
        {rar.get(), "C:\\a.RAR", true},   {rar.get(), "C:\\yes.bin", true}, {rar.get(), "C:\\a.bin", false},
        {arj.get(), "C:\\a.arj", true},   {arj.get(), "C:\\yes.a01", true},
        {ish.get(), "C:\\a.ish", false},  {ish.get(), "C:\\yes.ish", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.wrapper->GetDllName() + " " + row.file);
        EXPECT_EQ(row.wrapper->IsArchiveFile(row.file), row.expected);
    }
}

TEST_F(ZQArchiverTest, MemberTimesComeFromEachLibrarysOwnForm)
{
    // kept fills the output first, so a call that answers false can be shown to leave it
    // untouched.
    const plat::FILETIME kept = plat::FileTimeFromUnix(1234567890, 0);
    // UNZIP32: seconds since 1970 UTC, taken as they are; -1 is none.
    auto zip = CreateUnzip32(Fakes("full"));
    ZQFileTime time(kept);
    zip->Command(nullptr, "seconds -1");
    EXPECT_FALSE(zip->GetWriteTime(nullptr, &time));
    EXPECT_EQ(time, ZQFileTime(kept));
    zip->Command(nullptr, "seconds 1600000000");
    EXPECT_TRUE(zip->GetWriteTime(nullptr, &time));
    EXPECT_EQ(time, ZQFileTime(plat::FileTimeFromUnix(1600000000, 0)));

    // TAR32 and CAB32: local MS-DOS words, starting from 1980 when they are none.
    std::vector<std::unique_ptr<ZQArchiver>> dosKinds;
    dosKinds.push_back(CreateTar32(Fakes("full")));
    dosKinds.push_back(CreateCab32(Fakes("full")));
    for (const auto& dos : dosKinds) {
        SCOPED_TRACE(dos->GetDllName());
        // The DOS kinds answer true for creation time and give a zero time.
        EXPECT_TRUE(dos->GetCreateTime(nullptr, &time));
        EXPECT_TRUE(time.IsZero());
        // -1 for both words gives the default start time rather than a failure.
        dos->Command(nullptr, "dos -1 -1");
        EXPECT_TRUE(dos->GetWriteTime(nullptr, &time));
        ZQFileTime start;
        start.SetDefault();
        EXPECT_EQ(time, start);
        // In DOS words, 20795>>9 is 40, and 1980+40 gives 2020. The month bits give 9, and
        // 25632>>11 gives hour 12.
        dos->Command(nullptr, "dos 20795 25632");  // 2020-09-27 12:33:00
        EXPECT_TRUE(dos->GetWriteTime(nullptr, &time));
        EXPECT_EQ(time.GetYear(), 2020);
        EXPECT_EQ(time.GetMonth(), 9);
        EXPECT_EQ(time.GetHour(), 12);
    }

    // UNLHA32: a FILETIME as it is.
    auto lha = CreateUnlha32(Fakes("full"));
    time = ZQFileTime(kept);
    // A fresh instance of the fake holds the FILETIME 0 0, for which the time entries answer 0, so
    // the call fails and time keeps kept.
    EXPECT_FALSE(lha->GetCreateTime(nullptr, &time));
    EXPECT_EQ(time, ZQFileTime(kept));
    const plat::FILETIME stamp = plat::FileTimeFromUnix(1600000000, 5000000);
    lha->Command(nullptr, "filetime " + std::to_string(stamp.dwHighDateTime) + " " + std::to_string(stamp.dwLowDateTime));
    EXPECT_TRUE(lha->GetWriteTime(nullptr, &time));
    // The FILETIME passes through unchanged, fractions of a second included.
    EXPECT_EQ(time, ZQFileTime(stamp));
}

TEST_F(ZQArchiverTest, ListingCallsReachTheLibraryAndUnrarAnswersZeroForAllOfThem)
{
    auto lha = CreateUnlha32(Fakes("full"));
    // The fake opens names holding "yes". It lists one member, member.txt of 42 bytes, and then
    // answers end of list.
    ArchiveHandle archive = lha->OpenArchive(nullptr, "yes.lzh", 0x08800202);
    ASSERT_NE(archive, nullptr);
    ArchiveMemberInfo info {};
    EXPECT_EQ(lha->FindFirst(archive, "*.*", &info), 0);
    EXPECT_STREQ(info.fileName, "member.txt");
    EXPECT_EQ(info.originalSize, 42u);
    EXPECT_EQ(lha->GetAttribute(archive), 0x20);
    EXPECT_EQ(lha->FindNext(archive, &info), kArchiverEndOfList);
    EXPECT_EQ(lha->CloseArchive(archive), 0);
    EXPECT_EQ(lha->ClearOwnerWindow(), 1);

    auto rar = CreateUnrar32(Fakes("full"));
    ASSERT_TRUE(rar->IsUsable());
    // The UNRAR32 wrapper answers zero or nullptr for every listing call, even though the fake
    // behind it would answer; ConfigDialog still reaches the fake, which answers 7.
    EXPECT_EQ(rar->OpenArchive(nullptr, "yes.rar", 0), nullptr);
    EXPECT_EQ(rar->SetOwnerWindowEx(nullptr, nullptr), 0);
    EXPECT_EQ(rar->KillOwnerWindowEx(nullptr), 0);
    EXPECT_EQ(rar->ClearOwnerWindow(), 0);
    EXPECT_EQ(rar->CloseArchive(nullptr), 0);
    EXPECT_EQ(rar->FindFirst(nullptr, "*", &info), 0);
    EXPECT_EQ(rar->FindNext(nullptr, &info), 0);
    ZQFileTime time;
    EXPECT_FALSE(rar->GetWriteTime(nullptr, &time));
    EXPECT_EQ(rar->GetAttribute(nullptr), 0);
    EXPECT_EQ(rar->ConfigDialog(nullptr, nullptr, 1), 7);
}

TEST_F(ZQArchiverTest, IshTakesItsCommandLineInTheBufferOnlyWhenItFits)
{
    auto ish = CreateIsh32(Fakes("full"));
    ASSERT_TRUE(ish->IsUsable());
    EXPECT_EQ(ish->Command(nullptr, "/a \"C:\\x.ish\" /f=C:\\out\\"), 0);
    // ISH gets the command line in the buffer, and the fake writes "ish:" plus the line back into
    // it.
    EXPECT_STREQ(ish->GetOutput(), "ish:/a \"C:\\x.ish\" /f=C:\\out\\");
    // A line of kBufferSize characters leaves no room for its terminator, so it is refused before
    // the library is called, and the previous output stays.
    EXPECT_EQ(ish->Command(nullptr, std::string(ZQArchiver::kBufferSize, 'x')), kArchiverErrorCommand);
    EXPECT_STREQ(ish->GetOutput(), "ish:/a \"C:\\x.ish\" /f=C:\\out\\");
}
