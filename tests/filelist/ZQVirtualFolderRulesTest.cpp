/*
 * Checks the static rules that map a file name to a virtual folder kind, decide how entering that
 * file behaves, and recognise archives when a folder is created. FindByExtension is tested on
 * names alone. EnterAs and RecogniseArchive run with a ZQFakeArchivers in scope that sets which
 * archiver libraries count as loaded and which path is passed as self-extracting. Each table row
 * runs under SCOPED_TRACE, so a failure names its file.
 */
#include "filelist/ZQVirtualFolderRules.h"

#include "options/ZQOptions.h"
#include "tests/filelist/ZQFakeArchivers.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using Entry = ZQVirtualFolderRules::Entry;
using Lib = ZQArchiverCheck::Library;

// Every library the rows use, for cases where the outcome must not depend on a library being
// absent.
const std::set<Lib> kAll = {ZQArchiverCheck::kUnlha32, ZQArchiverCheck::kUnzip32, ZQArchiverCheck::kTar32,
                            ZQArchiverCheck::kCab32};

TEST(ZQVirtualFolderRulesTest, OneTableOfExtensionsInItsOrder)
{
    // found says whether a rule exists; kind and bit are compared only when it does, so rows with
    // found false carry kLzh and 0 that are never checked.
    struct Row {
        const char* file;
        bool found;
        ZQVirtualKind kind;
        plat::DWORD bit;
    };
    // Matching ignores case (A.ZIP, a.Jar) and reads the extension from the end of the whole path:
    // C:\d.zip\a and a.zip.txt find nothing, and neither does a name with no dot. The two-part
    // tar.gz and tar.bz2 resolve like tar. The .exe rule exists with bit 0, so no VFolder bit
    // turns it on or off.
    const Row rows[] = {
        {"C:\\d\\a.lzh", true, ZQVirtualKind::kLzh, ZQOptions::kVFolderLzh},
        {"C:\\d\\A.ZIP", true, ZQVirtualKind::kZip, ZQOptions::kVFolderZip},
        {"C:\\d\\a.Jar", true, ZQVirtualKind::kZip, ZQOptions::kVFolderJar},
        {"C:\\d\\a.war", true, ZQVirtualKind::kZip, ZQOptions::kVFolderJar},
        {"C:\\d\\a.ear", true, ZQVirtualKind::kZip, ZQOptions::kVFolderJar},
        {"C:\\d\\a.tar", true, ZQVirtualKind::kTar, ZQOptions::kVFolderTar},
        {"C:\\d\\a.tar.gz", true, ZQVirtualKind::kTar, ZQOptions::kVFolderTar},
        {"C:\\d\\a.tgz", true, ZQVirtualKind::kTar, ZQOptions::kVFolderTar},
        {"C:\\d\\a.tar.bz2", true, ZQVirtualKind::kTar, ZQOptions::kVFolderTar},
        {"C:\\d\\a.rpm", true, ZQVirtualKind::kTar, ZQOptions::kVFolderTar},
        {"C:\\d\\a.deb", true, ZQVirtualKind::kTar, ZQOptions::kVFolderTar},
        {"C:\\d\\a.cab", true, ZQVirtualKind::kCab, ZQOptions::kVFolderCab},
        {"C:\\d\\a.ftr", true, ZQVirtualKind::kFileTray, ZQOptions::kVFolderTray},
        {"C:\\d\\a.exe", true, ZQVirtualKind::kLzh, 0},
        {"C:\\d\\a.txt", false, ZQVirtualKind::kLzh, 0},
        {"C:\\d\\zip", false, ZQVirtualKind::kLzh, 0},
        {"C:\\d.zip\\a", false, ZQVirtualKind::kLzh, 0},
        {"C:\\d\\a.zip.txt", false, ZQVirtualKind::kLzh, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        const ZQVirtualFolderRule* rule = ZQVirtualFolderRules::FindByExtension(row.file);
        // The if below already guards the dereference; ASSERT also ends the test at the first row
        // whose presence of a rule disagrees.
        ASSERT_EQ(rule != nullptr, row.found);
        if (rule) {
            EXPECT_EQ(rule->kind, row.kind);
            EXPECT_EQ(rule->vfolderBit, row.bit);
        }
    }
}

TEST(ZQVirtualFolderRulesTest, EnterFollowsVFolderAndTheLoadedLibraries)
{
    // The one path handed to every fake as self-extracting; other.exe shows that an ordinary .exe
    // falls through to kFile.
    const std::string sfx = "C:\\d\\setup.exe";
    struct Row {
        const char* file;
        plat::DWORD vfolder;
        std::set<Lib> loaded;
        Entry entry;
    };
    // Entering as a folder needs both the kind's VFolder bit and its library. The zip row with
    // 0x1F & ~0x4u (0x1B) has every library yet opens as a file, so 0x4 is the zip bit. The zip
    // row with only kTar32 loaded opens as a file although the bit is set. The rows likewise tie
    // 0x01 to LZH, 0x02 to trays, 0x08 to tar, 0x10 to cab and 0x20 to Java archives, which need
    // kUnzip32 like zip.
    const Row rows[] = {
        {"C:\\d\\a.zip", 0x1F, {ZQArchiverCheck::kUnzip32}, Entry::kFolder},
        {"C:\\d\\a.zip", 0x1F & ~0x4u, kAll, Entry::kFile},
        {"C:\\d\\a.zip", 0x1F, {ZQArchiverCheck::kTar32}, Entry::kFile},
        // Bit 5 is off in the default value: Java archives are viewed.
        {"C:\\d\\a.jar", 0x1F, kAll, Entry::kFile},
        {"C:\\d\\a.war", 0x20, {ZQArchiverCheck::kUnzip32}, Entry::kFolder},
        {"C:\\d\\a.tar.gz", 0x08, {ZQArchiverCheck::kTar32}, Entry::kFolder},
        {"C:\\d\\a.deb", 0x1F, {ZQArchiverCheck::kUnlha32}, Entry::kFile},
        {"C:\\d\\a.lzh", 0x01, {ZQArchiverCheck::kUnlha32}, Entry::kFolder},
        {"C:\\d\\a.cab", 0x10, {ZQArchiverCheck::kCab32}, Entry::kFolder},
        {"C:\\d\\a.cab", 0x0F, kAll, Entry::kFile},
        // Trays need no library.
        {"C:\\d\\a.ftr", 0x02, {}, Entry::kFolder},
        {"C:\\d\\a.ftr", 0x1D, kAll, Entry::kFile},
        // A self-extracting archive asks, whatever "VFolder" says.
        {"C:\\d\\setup.exe", 0, {ZQArchiverCheck::kUnlha32}, Entry::kSelfExtracting},
        {"C:\\d\\setup.exe", 0x1F, {ZQArchiverCheck::kUnzip32}, Entry::kFile},
        {"C:\\d\\other.exe", 0x1F, kAll, Entry::kFile},
        {"C:\\d\\a.txt", 0xFFFFFFFF, kAll, Entry::kFile},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.file) + " vfolder " + std::to_string(row.vfolder));
        // A fresh fake per row keeps one row's loaded set out of the next. sfx is given to every
        // row, yet setup.exe asks only when kUnlha32 is loaded; with kUnzip32 alone it is a plain
        // file.
        ZQFakeArchivers archivers(row.loaded, {sfx});
        EXPECT_EQ(ZQVirtualFolderRules::EnterAs(row.file, row.vfolder), row.entry);
    }
}

// For ordinary archive extensions RecogniseArchive ignores VFolder and which libraries are loaded.
// It returns nothing for trays and plain text, and nothing for a .exe unless it is the
// self-extracting path and the loaded libraries can read it.
TEST(ZQVirtualFolderRulesTest, FolderCreationRecognisesArchivesWhateverEnterWouldDo)
{
    // Built with no arguments; even so jar and tgz are recognised.
    ZQFakeArchivers nothingLoaded;
    EXPECT_NE(ZQVirtualFolderRules::RecogniseArchive("C:\\d\\a.jar"), nullptr);
    EXPECT_NE(ZQVirtualFolderRules::RecogniseArchive("C:\\d\\a.tgz"), nullptr);
    EXPECT_EQ(ZQVirtualFolderRules::RecogniseArchive("C:\\d\\a.ftr"), nullptr);
    EXPECT_EQ(ZQVirtualFolderRules::RecogniseArchive("C:\\d\\setup.exe"), nullptr);
    EXPECT_EQ(ZQVirtualFolderRules::RecogniseArchive("C:\\d\\a.txt"), nullptr);

    // With kUnlha32 loaded and setup.exe passed as in the EnterAs rows, the .exe resolves to the
    // LZH rule, while plain.exe in the same folder still gets nothing.
    ZQFakeArchivers lzh({ZQArchiverCheck::kUnlha32}, {"C:\\d\\setup.exe"});
    const ZQVirtualFolderRule* rule = ZQVirtualFolderRules::RecogniseArchive("C:\\d\\setup.exe");
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->kind, ZQVirtualKind::kLzh);
    EXPECT_EQ(ZQVirtualFolderRules::RecogniseArchive("C:\\d\\plain.exe"), nullptr);
}

}  // namespace
