/*
 * Checks how ZQRegistryExt keeps a per-extension record in the profile under "Extension\<ext>": a
 * full save and load round trip, what a failed or nameless load does, how older or hand-edited
 * counts are read, and how ConfirmRegister asks the user and what it stores. The fixture points
 * the system XDG search folders at a path under the private home that nothing creates, so only
 * associations that Associate writes into that home can be found. The scripted UI service answers
 * each message box from a queue and records the boxes shown, and the ConfirmRegister test reads
 * those boxes back.
 */
#include "options/ZQRegistryExt.h"

#include "common/ZQWinConstants.h"
#include "platform/Profile.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQScriptedUiService.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class ZQRegistryExtTest : public testing::Test {
protected:
    void SetUp() override
    {
        // No system folder may lend an association to these tests.
        for (const char* name : {"XDG_DATA_DIRS", "XDG_CONFIG_DIRS"}) {
            const char* old = std::getenv(name);
            // An unset variable is saved as an empty string, so TearDown sets it back to empty
            // rather than unsetting it.
            m_saved.emplace_back(name, old ? old : "");
            ::setenv(name, (m_home.Home() + "/none").c_str(), 1);
        }
    }
    void TearDown() override
    {
        for (const auto& [name, value] : m_saved)
            ::setenv(name.c_str(), value.c_str(), 1);
    }

    /// The desktop opens files of each of `extensions` with `program`.
    void Associate(const std::vector<std::string>& extensions, const std::string& program)
    {
        const std::string data = m_home.Home() + "/.local/share";
        fs::create_directories(data + "/mime");
        fs::create_directories(data + "/applications");
        std::ofstream globs(data + "/mime/globs2");
        // Both streams truncate, so each call replaces any earlier association rather than adding
        // to it; the files are complete once the streams close at the end of the function.
        std::ofstream list(m_home.Home() + "/.config/mimeapps.list");
        list << "[Default Applications]\n";
        for (const std::string& extension : extensions) {
            globs << "50:application/x-zqy-" << extension << ":*." << extension << "\n";
            // Each type names a desktop entry with no file before the real one, so an association
            // is found only if the lookup passes over the missing entry.
            list << "application/x-zqy-" << extension << "=missing.desktop;zqy-test.desktop;\n";
        }
        std::ofstream(data + "/applications/zqy-test.desktop")
            << "[Desktop Entry]\nName=Test\nExec=" << program << " %f\n";
    }

    ZQPrivateHome m_home;
    ZQScriptedUiService m_ui;
    std::vector<std::pair<std::string, std::string>> m_saved;
};

TEST_F(ZQRegistryExtTest, ARecordRoundTripsWithItsOtherProgramsNamedAppBlankDigit)
{
    ZQRegistryExt record;
    record.selectViewer = ZQRegistryExt::kOwnProgram;
    record.viewerTab = 8;
    record.viewer = "\"C:\\Program Files\\v.exe\"";
    record.viewerOptions = "-x $F";
    record.killByShift = 0;
    record.forceKill = 1;
    record.selectEditor = ZQRegistryExt::kNotifyAddins;
    record.editor = "ed";
    record.editorOptions = "+$R $F";
    record.addOptOnEdit = 1;
    record.otherApps = {"a", "b", "c"};
    ASSERT_TRUE(record.SaveAs("TXT"));
    // Other programs are stored as "App 0", "App 1" and so on, with a blank before a zero-based
    // index, so the third of three lands under "App 2", the count is 3 and nothing is written
    // under "App 3".
    EXPECT_EQ(plat::GetProfileString("Extension\\TXT", "App 2"), "c");
    EXPECT_EQ(plat::GetProfileInt("Extension\\TXT", "nOtherApp", -1), 3u);
    EXPECT_EQ(plat::GetProfileString("Extension\\TXT", "App 3", "none"), "none");

    ZQRegistryExt loaded;
    // Loading in lower case finds the record saved as "TXT", and extension takes the spelling
    // passed to Load.
    ASSERT_TRUE(loaded.Load("txt"));
    EXPECT_EQ(loaded.extension, "txt");
    EXPECT_EQ(loaded.selectViewer, record.selectViewer);
    EXPECT_EQ(loaded.viewerTab, 8);
    EXPECT_EQ(loaded.viewer, record.viewer);
    EXPECT_EQ(loaded.viewerOptions, record.viewerOptions);
    EXPECT_EQ(loaded.killByShift, 0);
    EXPECT_EQ(loaded.forceKill, 1);
    EXPECT_EQ(loaded.selectEditor, record.selectEditor);
    EXPECT_EQ(loaded.editor, "ed");
    EXPECT_EQ(loaded.editorOptions, record.editorOptions);
    EXPECT_EQ(loaded.addOptOnEdit, 1);
    EXPECT_EQ(loaded.otherApps, record.otherApps);
}

TEST_F(ZQRegistryExtTest, NoRecordLoadsFalseDeletesThePartialKeyAndKeepsTheFields)
{
    plat::WriteProfileString("Extension\\doc", "Viewer", "partial");
    ZQRegistryExt record;
    record.killByShift = 0;
    record.viewer = "kept";
    // Only a Viewer value exists, which Load does not treat as a record: it returns false, removes
    // the key, sets killByShift back to 1 and leaves viewer as it was.
    EXPECT_FALSE(record.Load("doc"));
    EXPECT_EQ(record.killByShift, 1);
    EXPECT_EQ(record.viewer, "kept");
    EXPECT_EQ(plat::GetProfileString("Extension\\doc", "Viewer", "gone"), "gone");

    // An empty extension fails and sets extension to a fixed placeholder; a default-constructed
    // record has no extension to save under, so Save fails.
    EXPECT_FALSE(record.Load(""));
    EXPECT_EQ(record.extension, "*なし*");
    ZQRegistryExt nameless;
    EXPECT_FALSE(nameless.Save());
}

TEST_F(ZQRegistryExtTest, OlderRecordsAndHandEditedCountsLoadSafely)
{
    plat::WriteProfileInt("Extension\\old", "KillByShift", 1);
    plat::WriteProfileInt("Extension\\old", "InExViewer", 1);
    // The count claims 40 and ten App values exist, yet only eight are read; an InExViewer of 1
    // loads as kOwnProgram.
    plat::WriteProfileInt("Extension\\old", "nOtherApp", 40);
    for (int i = 0; i < 10; ++i)
        plat::WriteProfileString("Extension\\old", "App" + std::string(i < 10 ? " " : "") + std::to_string(i),
                                 std::to_string(i));
    ZQRegistryExt record;
    ASSERT_TRUE(record.Load("old"));
    EXPECT_EQ(record.selectViewer, ZQRegistryExt::kOwnProgram);
    EXPECT_EQ(record.otherApps.size(), 8u);

    plat::WriteProfileInt("Extension\\neg", "KillByShift", 0);
    plat::WriteProfileInt("Extension\\neg", "nOtherApp", -3);
    // The same object is reloaded, so an empty otherApps shows that a negative count yields no
    // entries and the eight from before are cleared; with KillByShift 0 and no InExViewer,
    // selectViewer comes back as kStandard.
    ASSERT_TRUE(record.Load("neg"));
    EXPECT_EQ(record.selectViewer, ZQRegistryExt::kStandard);
    EXPECT_TRUE(record.otherApps.empty());
}

TEST_F(ZQRegistryExtTest, ConfirmRegisterTakesTheAssociationExceptForTextFiles)
{
    // odt, txt and log get an association with a program; unknown and zzz have none.
    Associate({"odt", "txt", "log"}, "zqy-office");
    struct Row {
        std::string extension;
        int answer;
        int choice;
    };
    // A choice of -1 marks answers that decline, after which no record may exist; the TXT row
    // shows that a text file gets kStandard even though it has an association.
    const Row rows[] = {
        {"odt", IDYES, ZQRegistryExt::kAssociation},
        {"TXT", IDYES, ZQRegistryExt::kStandard},
        {"unknown", IDYES, ZQRegistryExt::kStandard},
        {"log", IDNO, -1},
        {"zzz", IDCANCEL, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.extension);
        // Each row queues exactly one answer for the single box it expects.
        m_ui.QueueAnswer(row.answer);
        ZQRegistryExt record;
        record.Load(row.extension);
        EXPECT_EQ(record.ConfirmRegister(), row.answer);
        const auto boxes = m_ui.Boxes();
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back().caption, "未登録の拡張子");
        // The box spells the extension as it was passed to Load, so the TXT row expects upper
        // case.
        EXPECT_EQ(boxes.back().text, "zq/yに拡張子\"" + row.extension +
                                         "\"を登録します\n\n(詳細は、設定(G)→拡張子の設定(X)で設定し直してください)");
        ZQRegistryExt stored;
        EXPECT_EQ(stored.Load(row.extension), row.choice >= 0);
        if (row.choice < 0)
            continue;
        EXPECT_EQ(stored.selectViewer, row.choice);
        EXPECT_EQ(stored.selectEditor, row.choice);
        // A record taken from the association is stored with killByShift 0, a standard one with 1.
        EXPECT_EQ(stored.killByShift, row.choice == ZQRegistryExt::kAssociation ? 0 : 1);
    }
}

}  // namespace
