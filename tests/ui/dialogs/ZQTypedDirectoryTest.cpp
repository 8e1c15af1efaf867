// A folder typed into a dialog that keeps it (a jump folder, the working
// folder of a command line or of a registered application) is taken in
// every form the path box takes and kept in the program's own.

#include "ui/dialogs/ZQTypedDirectory.h"

#include "common/ZQWinConstants.h"
#include "tests/ui/dialogs/ZQDialogDriver.h"
#include "tests/ui/dialogs/ZQPaneListFixture.h"
#include "ui/dialogs/CExecPromptDlg.h"
#include "ui/dialogs/CRegistAppDlg.h"
#include "ui/dialogs/CRegistDirDlg.h"

#include <gtest/gtest.h>

#include <QLineEdit>

#include <functional>
#include <string>

namespace {

using ZQTypedDirectoryTest = ZQPaneListFixture;

/// One dialog that keeps a typed folder: its directory box, and the field
/// it leaves the folder in after IDOK.
struct Place {
    const char* name;
    std::function<std::unique_ptr<ZQDialog>()> make;
    int edit;
    std::function<std::string(const ZQDialog&)> kept;
};

const Place kPlaces[] = {
    {"jump folder", [] { return std::make_unique<CRegistDirDlg>(); }, CRegistDirDlg::kDirectoryEdit,
     [](const ZQDialog& d) { return static_cast<const CRegistDirDlg&>(d).directory; }},
    {"working folder of a command line", [] { return std::make_unique<CExecPromptDlg>(); },
     CExecPromptDlg::kDirectoryEdit,
     [](const ZQDialog& d) { return static_cast<const CExecPromptDlg&>(d).workDirectory; }},
    {"working folder of a registered application", [] { return std::make_unique<CRegistAppDlg>(); },
     CRegistAppDlg::kDirectoryEdit, [](const ZQDialog& d) { return static_cast<const CRegistAppDlg&>(d).directory; }},
};

/// Types `text` into the place's box and presses OK; the dialog's answer.
int TypeAndConfirm(ZQDialog& dialog, int edit, const std::string& text, bool cancelAfter = false)
{
    WhenShown(dialog, [&] {
        Control<QLineEdit>(dialog, edit)->setText(QString::fromStdString(text));
        Click(dialog, IDOK);
        if (cancelAfter)
            Click(dialog, IDCANCEL);
    });
    return dialog.DoModal();
}

TEST_F(ZQTypedDirectoryTest, EveryPlaceKeepsATypedFolderInTheProgramsForm)
{
    ZQScopedDrives withHome({{'T', tree.Root()}, {'H', home.Home()}});
    const struct {
        std::string typed;
        std::string kept;
    } rows[] = {
        {tree.Host("sub"), "T:\\sub"},
        {tree.Host("sub") + "/", "T:\\sub\\"},
        {"  " + tree.Host("sub") + "\t", "T:\\sub"},
        {"~/docs", "H:\\docs"},
        {"~", "H:\\"},
        {"T:\\sub", "T:\\sub"},
        {"T:sub", "T:sub"},
        {"", ""},
    };
    for (const Place& place : kPlaces) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(place.name) + ": \"" + row.typed + "\"");
            std::unique_ptr<ZQDialog> dialog = place.make();
            EXPECT_EQ(TypeAndConfirm(*dialog, place.edit, row.typed), IDOK);
            EXPECT_EQ(place.kept(*dialog), row.kept);
        }
    }
    EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(ZQTypedDirectoryTest, AHostFolderNoDriveHoldsIsRefusedAndTheDialogStays)
{
    // With C: named elsewhere the host root belongs to no drive.
    ZQScopedDrives elsewhere({{'C', tree.Host("sub")}});
    for (const Place& place : kPlaces) {
        SCOPED_TRACE(place.name);
        std::unique_ptr<ZQDialog> dialog = place.make();
        EXPECT_EQ(TypeAndConfirm(*dialog, place.edit, "/usr/share", true), IDCANCEL);
        ASSERT_FALSE(ui.Boxes().empty());
        EXPECT_EQ(ui.Boxes().back().text, "アクセスできませんでした");
    }
    EXPECT_EQ(ui.Boxes().size(), std::size(kPlaces));
}

}  // namespace
