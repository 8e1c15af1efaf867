/*
 * Tests LoadOptions, SaveOptions and the other option helpers against a private profile store and
 * documents folder that ZQPrivateHome sets up for each test. The options live in static members of
 * ZQOptions. Each test loads, changes or saves them and then checks both the static values and
 * what the store holds, read back with the profile functions. The cases cover the first-start
 * settings folder and key-file copy, stored paths that no longer exist, saves that must not undo
 * another program's writes, packed bit fields, fixed-width directory notations, the
 * single-instance bit, the program path and FileInfoColumns.
 */
#include "options/ZQOptions.h"

#include "options/FileInfoColumns.h"
#include "common/ZQFileUtil.h"
#include "common/text/ZQTextWidth.h"
#include "platform/Profile.h"
#include "platform/VolumeApi.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

using O = ZQOptions;

// Reads a host file whole in binary so the copied key file can be compared byte for byte with the
// shipped one.
std::string ReadHostFile(const std::string& host)
{
    std::ifstream in(host, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int StoredInt(const char* section, const char* name)
{
    // An entry missing from the store reads back as -12345, a value none of these tests expects.
    return static_cast<int>(plat::GetProfileInt(section, name, -12345));
}

/// Every test gets an empty registry store and its own documents folder.
class ZQOptionsTest : public ::testing::Test {
protected:
    // The folder the first-start tests expect the settings folder "zqy" to be created under.
    std::string Documents() const { return m_home.Home() + "/Documents"; }

    ZQPrivateHome m_home;
};

TEST_F(ZQOptionsTest, FirstStartWithAnEmptyStore)
{
    // The shipped key file must sit beside the test program; the first load copies it into the new
    // settings folder.
    const std::string shipped = plat::ToHost(ZQPath(GetModuleDir(), "zq_def.key"));
    ASSERT_TRUE(fs::exists(shipped)) << "the test's build puts a shipped key file beside it";
    LoadOptions();

    const ZQPath configDir = O::ConfigDir.Get();
    EXPECT_EQ(plat::ToHost(configDir), Documents() + "/zqy");
    EXPECT_TRUE(fs::is_directory(Documents() + "/zqy"));
    // The copy is named zQ_def.key, and the exact text of the key path is checked.
    EXPECT_EQ(O::KeyFileName.Get().GetText(), ZQPath(configDir, "zQ_def.key").GetText());
    EXPECT_EQ(ReadHostFile(Documents() + "/zqy/zQ_def.key"), ReadHostFile(shipped));
    EXPECT_EQ(O::EnvFileName.Get().GetText(), ZQPath(configDir, "EnvVar.txt").GetText());
    // The environment file is named inside the settings folder but is not created.
    EXPECT_FALSE(fs::exists(Documents() + "/zqy/EnvVar.txt"));

    // Every other value takes the default it has before any load.
    EXPECT_FALSE(O::UseCrntDirOpen);
    EXPECT_TRUE(O::CursorLoop);
    EXPECT_FALSE(O::AddOptionOnEdit);
    EXPECT_TRUE(O::Forbid2ndInst);
    EXPECT_FALSE(O::SelectDir);
    EXPECT_EQ(O::Editor.Get(), "NotePad.EXE");
    EXPECT_EQ(O::ArchiverDllMode, O::kDllModeAuto);
    EXPECT_EQ(O::ArchiverDllLibs, 0u);
    EXPECT_EQ(O::VFolder, 31u);
    EXPECT_FALSE(O::BtnSelCloseTree);
    EXPECT_TRUE(O::BtnSelCloseInput);
    EXPECT_EQ(O::DirDescLong.Get(), "<  ﾃﾞｨﾚｸﾄﾘ  > ");
    EXPECT_EQ(O::DirDescShort.Get(), "< Dir > ");
    EXPECT_EQ(O::FontName.Get(), "ＭＳ ゴシック");
    EXPECT_EQ(O::BackColor, 0x800000u);
    EXPECT_EQ(O::WindowRight, 512);
    EXPECT_EQ(O::VexsetFile.Get(), "vexset.exe");
}

TEST_F(ZQOptionsTest, SettingsDirectoryIsCreatedWithItsParents)
{
    const std::string nested = m_home.Home() + "/not/yet/there";
    ::setenv("XDG_DOCUMENTS_DIR", nested.c_str(), 1);
    // XDG_DOCUMENTS_DIR points at a folder three levels deep that does not exist, so the load must
    // create every missing parent.
    LoadOptions();
    EXPECT_TRUE(fs::is_directory(nested + "/zqy"));
    EXPECT_TRUE(fs::exists(nested + "/zqy/zQ_def.key"));
}

TEST_F(ZQOptionsTest, UsersKeyFileIsNeverOverwritten)
{
    fs::create_directories(Documents() + "/zqy");
    // A key file already in the settings folder is kept as it is and used as the key file.
    std::ofstream(Documents() + "/zqy/zQ_def.key") << "the user's own bindings";
    LoadOptions();
    EXPECT_EQ(ReadHostFile(Documents() + "/zqy/zQ_def.key"), "the user's own bindings");
    EXPECT_EQ(plat::ToHost(O::KeyFileName.Get()), Documents() + "/zqy/zQ_def.key");
}

TEST_F(ZQOptionsTest, StoredPathsAreKeptOnlyWhileTheyExist)
{
    // conf, keys/my.key and env.txt all exist on drive T, so every stored path is valid for the
    // first load.
    ZQTempTree tree({"conf/", "keys/my.key", "env.txt"});
    ZQScopedDrives drives({{'T', tree.Root()}});
    plat::WriteProfileString("Options", "ConfigDir", "T:\\conf");
    plat::WriteProfileString("Options", "KeyFileName", "T:\\keys\\my.key");
    plat::WriteProfileString("Options", "EnvFileName", "T:\\env.txt");
    LoadOptions();
    EXPECT_EQ(O::ConfigDir.Get().GetText(), "T:\\conf");
    EXPECT_EQ(O::KeyFileName.Get().GetText(), "T:\\keys\\my.key");
    EXPECT_EQ(O::EnvFileName.Get().GetText(), "T:\\env.txt");
    // A stored settings folder that exists gets no key file copied into it.
    EXPECT_FALSE(tree.Exists("conf/zQ_def.key"));

    plat::WriteProfileString("Options", "ConfigDir", "T:\\gone");
    plat::WriteProfileString("Options", "KeyFileName", "T:\\gone\\my.key");
    // Once the stored folder and key file are gone, both fall back to the defaults under
    // Documents, and the save writes the fallback back to the store.
    LoadOptions();
    EXPECT_EQ(plat::ToHost(O::ConfigDir.Get()), Documents() + "/zqy");
    EXPECT_EQ(plat::ToHost(O::KeyFileName.Get()), Documents() + "/zqy/zQ_def.key");
    SaveOptions();
    EXPECT_EQ(plat::ToHost(plat::GetProfileString("Options", "ConfigDir")), Documents() + "/zqy");

    // A file where the settings folder is named holds no settings files.
    plat::WriteProfileString("Options", "ConfigDir", "T:\\env.txt");
    LoadOptions();
    // A path that exists but is a file falls back just like a missing folder.
    EXPECT_EQ(plat::ToHost(O::ConfigDir.Get()), Documents() + "/zqy");
}

// The configuration program saves a value while the file manager runs; the
// file manager's next save (at its end, before a settings dialog) writes
// only what it changed itself, over what the store holds now.
TEST_F(ZQOptionsTest, AValueAnotherProgramSavedIsNeverUndone)
{
    LoadOptions();
    SaveOptions();
    // The first load and save write every value, so the store holds entries for the rest of the
    // test.
    ASSERT_EQ(StoredInt("Options", "Forbid2ndInst"), 1) << "a first start fills the store";
    // Deleting TabSize and reloading leaves a value this program found missing, so the test can
    // show that a value the other program adds later is not overwritten with this program's
    // default.
    plat::DeleteProfileEntry("TextViewer", "TabSize");
    LoadOptions();

    // The other program unticks the single instance, and stores a value
    // this one found missing.
    plat::WriteProfileInt("Options", "Forbid2ndInst", 0);
    plat::WriteProfileInt("TextViewer", "TabSize", 2);
    // This one changes another value meanwhile.
    O::SafeDel = false;
    // This save writes SafeDel, which was changed here, and leaves the values the other program
    // stored.
    SaveOptions();
    EXPECT_EQ(StoredInt("Options", "Forbid2ndInst"), 0);
    EXPECT_EQ(StoredInt("TextViewer", "TabSize"), 2);
    EXPECT_EQ(StoredInt("Options", "SafeDel"), 0);

    // Read again, the other program's values are this one's too; a value
    // this one changes afterwards is its own to write.
    LoadOptions();
    EXPECT_FALSE(O::Forbid2ndInst);
    EXPECT_EQ(O::TabSize, 2);
    // After the reload the other program's value is the one noted, so changing it here counts as
    // this program's own change and gets written.
    O::Forbid2ndInst = true;
    SaveOptions();
    EXPECT_EQ(StoredInt("Options", "Forbid2ndInst"), 1);
}

// The other program saves while this one loads: what the load noted of a
// value is what it read that value from, so the next save does not take a
// value read before the other's save for one to settle.
TEST_F(ZQOptionsTest, ASaveDuringALoadIsNeverUndone)
{
    LoadOptions();
    SaveOptions();
    // Twenty rounds give the race repeated chances: the writer thread flips Forbid2ndInst between
    // 0 and 1 while LoadOptions runs.
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        std::atomic<bool> stop{false};
        std::atomic<int> last{-1};
        std::thread other([&] {
            for (int value = 0; !stop; value ^= 1) {
                plat::WriteProfileInt("Options", "Forbid2ndInst", value);
                last = value;
            }
        });
        // Waits until the writer has stored once, so last holds a real value before the load
        // starts.
        while (last < 0)
            std::this_thread::yield();
        LoadOptions();
        stop = true;
        other.join();
        SaveOptions();
        // The writer sets last after each write, so after the join last equals the store's final
        // value. Since nothing was changed here, the save must leave that value in place.
        EXPECT_EQ(StoredInt("Options", "Forbid2ndInst"), last.load()) << "this program changed nothing";
    }
}

TEST_F(ZQOptionsTest, PackedNumbersReadAndWriteBack)
{
    struct Row {
        const char* name;
        int stored;
        int written;
    };
    // Each row stores a raw value, then loads and saves it, showing how packed fields are masked
    // on the way through. ArchiverDLL 3 comes back as 1 and 0 as 4, while 0x7FFF keeps only 1 plus
    // the library bits 0x3F8. VFolder keeps bits within 63, so 0x1FF becomes 63 and 0x100 becomes
    // 0. AddOptionOnEdit keeps only bit 1, so 3 becomes 2. SafeDel and ShowHiddenFile keep only
    // bit 0.
    const Row rows[] = {
        {"ArchiverDLL", 3, 1},
        {"ArchiverDLL", 4 + 8 + 16, 4 + 8 + 16},
        {"ArchiverDLL", 2 + 512, 2 + 512},
        {"ArchiverDLL", 1 + 0x3F8, 1 + 0x3F8},
        {"ArchiverDLL", 0, 4},
        {"ArchiverDLL", 0x7FFF, 1 + 0x3F8},
        {"VFolder", 63, 63},
        {"VFolder", 0x1FF, 63},
        {"VFolder", 0x100, 0},
        {"VFolder", 5, 5},
        {"AddOptionOnEdit", 1, 0},
        {"AddOptionOnEdit", 2, 2},
        {"AddOptionOnEdit", 3, 2},
        {"UseCrntDirOpen", 7, 7},
        {"EditorFullPath", 0, 0},
        {"SafeDel", 2, 0},
        {"ShowHiddenFile", 3, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " = " + std::to_string(row.stored));
        plat::WriteProfileInt("Options", row.name, row.stored);
        LoadOptions();
        SaveOptions();
        EXPECT_EQ(StoredInt("Options", row.name), row.written);
    }
}

TEST_F(ZQOptionsTest, ArchiverDllModeAndLibraries)
{
    struct Row {
        int stored;
        int mode;
        plat::DWORD libs;
    };
    // The load splits ArchiverDLL into a mode and a set of libraries: 3 and 1+512 read as None, 2
    // as Auto and 4+8+16 as Each. Higher bits name libraries, for example 512 is Unrar32.
    const Row rows[] = {
        {3, O::kDllModeNone, 0},
        {2, O::kDllModeAuto, 0},
        {4 + 8 + 16, O::kDllModeEach, O::kDllUnlha32 | O::kDllUnzip32},
        {1 + 512, O::kDllModeNone, O::kDllUnrar32},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored);
        plat::WriteProfileInt("Options", "ArchiverDLL", row.stored);
        LoadOptions();
        // The raw packed value is kept as it was loaded.
        EXPECT_EQ(O::ArchiverDLL, static_cast<plat::DWORD>(row.stored));
        EXPECT_EQ(O::ArchiverDllMode, row.mode);
        EXPECT_EQ(O::ArchiverDllLibs, row.libs);
    }
    // A dialog changes mode and libraries; the save composes the value.
    O::ArchiverDllMode = O::kDllModeEach;
    O::ArchiverDllLibs = O::kDllTar32 | O::kDllCab32;
    SaveOptions();
    // The save packs 4 for Each plus 128 and 256 for the two libraries, and also updates the
    // static ArchiverDLL.
    EXPECT_EQ(StoredInt("Options", "ArchiverDLL"), 4 + 128 + 256);
    EXPECT_EQ(O::ArchiverDLL, 4u + 128u + 256u);
}

TEST_F(ZQOptionsTest, EveryValueSurvivesASaveAndALoad)
{
    // The three paths exist on T, so they survive the reload unchanged.
    ZQTempTree tree({"conf/", "conf/k.key", "conf/e.txt"});
    ZQScopedDrives drives({{'T', tree.Root()}});
    O::ConfigDir.Set(ZQPath("T:\\conf"));
    O::KeyFileName.Set(ZQPath("T:\\conf\\k.key"));
    O::EnvFileName.Set(ZQPath("T:\\conf\\e.txt"));
    O::UseCrntDirOpen = 1;
    O::CursorLoop = false;
    O::AddOptionOnEdit = true;
    O::HistoryViewApp = false;
    O::HistoryEditApp = false;
    O::SelectDir = true;
    O::BatAsExecOrText = true;
    O::MarkFileDir = false;
    O::ShowHiddenFile = false;
    O::Forbid2ndInst = false;
    O::FEP = false;
    O::ExtAuto = false;
    O::ExpandPane = false;
    O::SafeDel = false;
    O::Editor.Set("gedit");
    O::EditorJump.Set("gedit +$L $F");
    O::EditorFullPath = 0;
    O::ArchiverDllMode = O::kDllModeEach;
    O::ArchiverDllLibs = O::kDllUnzip32 | O::kDllIsh32 | O::kDllUnarj32j;
    O::VFolder = O::kVFolderZip | O::kVFolderJar;
    O::BtnSelCloseTree = true;
    O::BtnSelCloseInput = false;
    O::DirDescLong.Set("[ﾌｫﾙﾀﾞ]       ");
    O::DirDescShort.Set("<DIR>   ");
    O::SplitHorizon = true;
    O::DefaultInEx = 1;
    O::ExTextViewer.Set("less");
    O::ExKillByShift = 0;
    O::FontName.Set("IPAGothic");
    O::FontSize = 12;
    O::FontWeight = 700;
    O::FontItalic = 1;
    O::ForeColor = 0x123456;
    O::BackColor = 0xABCDEF;
    O::CtrlColor = 0x00FF00;
    O::WindowTop = 10;
    O::WindowLeft = 20;
    O::WindowRight = 630;
    O::WindowBottom = 470;
    O::ColPerLine = 132;
    O::TabSize = 8;
    O::VexfindFile.Set("vexfind");
    O::VexrootFile.Set("vexroot");
    O::VexsetFile.Set("vexset");
    SaveOptions();
    // Each save records this LastVer text.
    EXPECT_EQ(plat::GetProfileString("Options", "LastVer"), "02.80.20210811");
    // With the tree flag on and the input flag off, the save stores BtnSelClose as 1 under
    // Options\Dlg.
    EXPECT_EQ(StoredInt("Options\\Dlg", "BtnSelClose"), 1);

    plat::WriteProfileInt("Options", "SafeDel", 1);  // proves the load reads the store
    LoadOptions();
    EXPECT_EQ(O::ConfigDir.Get().GetText(), "T:\\conf");
    EXPECT_EQ(O::KeyFileName.Get().GetText(), "T:\\conf\\k.key");
    EXPECT_EQ(O::EnvFileName.Get().GetText(), "T:\\conf\\e.txt");
    EXPECT_EQ(O::UseCrntDirOpen, 1);
    EXPECT_FALSE(O::CursorLoop);
    EXPECT_TRUE(O::AddOptionOnEdit);
    EXPECT_FALSE(O::HistoryViewApp);
    EXPECT_FALSE(O::HistoryEditApp);
    EXPECT_TRUE(O::SelectDir);
    EXPECT_TRUE(O::BatAsExecOrText);
    EXPECT_FALSE(O::MarkFileDir);
    EXPECT_FALSE(O::ShowHiddenFile);
    EXPECT_FALSE(O::Forbid2ndInst);
    EXPECT_FALSE(O::FEP);
    EXPECT_FALSE(O::ExtAuto);
    EXPECT_FALSE(O::ExpandPane);
    EXPECT_TRUE(O::SafeDel);
    EXPECT_EQ(O::Editor.Get(), "gedit");
    EXPECT_EQ(O::EditorJump.Get(), "gedit +$L $F");
    EXPECT_EQ(O::EditorFullPath, 0);
    EXPECT_EQ(O::ArchiverDllMode, O::kDllModeEach);
    EXPECT_EQ(O::ArchiverDllLibs, O::kDllUnzip32 | O::kDllIsh32 | O::kDllUnarj32j);
    EXPECT_EQ(O::VFolder, O::kVFolderZip | O::kVFolderJar);
    EXPECT_TRUE(O::BtnSelCloseTree);
    EXPECT_FALSE(O::BtnSelCloseInput);
    EXPECT_EQ(O::DirDescLong.Get(), "[ﾌｫﾙﾀﾞ]       ");
    EXPECT_EQ(O::DirDescShort.Get(), "<DIR>   ");
    EXPECT_TRUE(O::SplitHorizon);
    EXPECT_EQ(O::DefaultInEx, 1);
    EXPECT_EQ(O::ExTextViewer.Get(), "less");
    EXPECT_EQ(O::ExKillByShift, 0);
    EXPECT_EQ(O::FontName.Get(), "IPAGothic");
    EXPECT_EQ(O::FontSize, 12);
    EXPECT_EQ(O::FontWeight, 700);
    EXPECT_EQ(O::FontItalic, 1);
    EXPECT_EQ(O::ForeColor, 0x123456u);
    EXPECT_EQ(O::BackColor, 0xABCDEFu);
    EXPECT_EQ(O::CtrlColor, 0x00FF00u);
    EXPECT_EQ(O::WindowTop, 10);
    EXPECT_EQ(O::WindowLeft, 20);
    EXPECT_EQ(O::WindowRight, 630);
    EXPECT_EQ(O::WindowBottom, 470);
    EXPECT_EQ(O::ColPerLine, 132);
    EXPECT_EQ(O::TabSize, 8);
    EXPECT_EQ(O::VexfindFile.Get(), "vexfind");
    EXPECT_EQ(O::VexrootFile.Get(), "vexroot");
    EXPECT_EQ(O::VexsetFile.Get(), "vexset");
}

TEST_F(ZQOptionsTest, DirectoryNotationsTakeExactColumnWidths)
{
    struct Row {
        const char* name;
        const char* stored;
        const char* loaded;
    };
    // Loaded notations are cut or padded with spaces to exactly 8 columns for the short form and
    // 14 for the long form. A double-width character counts two columns and is never split. For
    // example, "aディレクトリ" keeps "a" and three wide characters (7 columns) and gets one space,
    // because the next character would make 9. An empty value becomes 14 spaces.
    const Row rows[] = {
        {"DirDescShort", "< Dir >", "< Dir > "},
        {"DirDescShort", "<DIRECTORY>", "<DIRECTO"},
        {"DirDescShort", "ディレクトリ", "ディレク"},
        {"DirDescShort", "aディレクトリ", "aディレ "},
        {"DirDescLong", "12345678901234567890", "12345678901234"},
        {"DirDescLong", "＜ディレクトリ＞", "＜ディレクトリ"},
        {"DirDescLong", "ﾃﾞｨﾚｸﾄﾘ", "ﾃﾞｨﾚｸﾄﾘ       "},
        {"DirDescLong", "", "              "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " = " + row.stored);
        plat::WriteProfileString("Options\\Screen", row.name, row.stored);
        LoadOptions();
        const std::string loaded =
            std::string(row.name) == "DirDescLong" ? O::DirDescLong.Get() : O::DirDescShort.Get();
        EXPECT_EQ(loaded, row.loaded);
        // The width is measured in display columns, not bytes.
        EXPECT_EQ(ZQTextWidth::Columns(loaded), std::string(row.name) == "DirDescLong" ? 14 : 8);
    }
}

TEST_F(ZQOptionsTest, SingleInstanceOptionReadsBitZero)
{
    struct Row {
        int stored;
        bool forbid;
    };
    // Only bit 0 counts, so 2 reads false and 3 reads true; a missing entry reads true.
    const Row rows[] = {{0, false}, {1, true}, {2, false}, {3, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored);
        plat::WriteProfileInt("Options", "Forbid2ndInst", row.stored);
        // Reads this one entry without a full LoadOptions.
        ReadSingleInstanceOption();
        EXPECT_EQ(O::Forbid2ndInst, row.forbid);
    }
    plat::DeleteProfileEntry("Options", "Forbid2ndInst");
    ReadSingleInstanceOption();
    EXPECT_TRUE(O::Forbid2ndInst);
}

TEST_F(ZQOptionsTest, ExePathIsTheProgramDirectory)
{
    WriteExePath();
    // ExePath is stored under an empty section name.
    const std::string stored = plat::GetProfileString("", "ExePath");
    EXPECT_EQ(stored, GetModuleDir().GetText());
    // The stored path, mapped back to the host, must be the folder of the running executable taken
    // from /proc/self/exe.
    EXPECT_EQ(plat::ToHost(stored), fs::read_symlink("/proc/self/exe").parent_path().string());
}

TEST_F(ZQOptionsTest, FileInfoColumnsDefaultsAndRoundTrip)
{
    FileInfoColumns columns;
    // FileInfo is zeroed first so the expected 13 must come from Load, which returns true and
    // fills the defaults 13, 1, 16 and 5 when nothing is stored.
    columns.FileInfo = 0;
    EXPECT_TRUE(columns.Load("Options\\Dlg\\FileInfoCopy"));
    EXPECT_EQ(columns.FileInfo, 13);
    EXPECT_EQ(columns.FileSize, 1);
    EXPECT_EQ(columns.LongNameMax, 16);
    EXPECT_EQ(columns.ExtNameMax, 5);

    // The initializer order is FileInfo, FileSize, LongNameMax, ExtNameMax, as the checks below
    // show.
    columns = FileInfoColumns{7, 2, 40, 8};
    columns.Save("Options\\Screen\\View1");
    FileInfoColumns loaded;
    EXPECT_TRUE(loaded.Load("Options\\Screen\\View1"));
    EXPECT_EQ(loaded.FileInfo, 7);
    EXPECT_EQ(loaded.FileSize, 2);
    EXPECT_EQ(loaded.LongNameMax, 40);
    EXPECT_EQ(loaded.ExtNameMax, 8);
}

}  // namespace
