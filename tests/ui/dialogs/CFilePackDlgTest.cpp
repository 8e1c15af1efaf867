/*
 * Tests the archive-name dialog, a file dialog with a format list, update and new radios, and
 * self-extracting and keep-format checks. NameFilters turns a bar-separated filter into
 * file-dialog filters, and WithFormatExtension swaps a name's extension for the chosen format. The
 * chosen format and the keep flag are stored under kSection on OK and on Cancel; with keep set,
 * the next dialog starts on the last format. WhenOpen waits until the dialog's window is visible
 * before it acts.
 */
#include "ui/dialogs/CFilePackDlg.h"

#include "common/ZQWinConstants.h"
#include "platform/Profile.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

#include <functional>

namespace {

using D = CFilePackDlg;

// Pairs of description and pattern separated by bars, ended by a double bar.
constexpr char kFilter[] = "LZH書庫ファイル|*.lzh|全てのファイル|*.*||";

/// Runs `act` inside the next DoModal of `dialog`, once its window shows.
void WhenOpen(D& dialog, std::function<void()> act)
{
    // `dialog` is captured by reference, so it must outlive the callback, which each test ensures
    // by keeping it alive across DoModal.
    QTimer::singleShot(0, [&dialog, act] {
        if (!dialog.GetWindow() || !dialog.GetWindow()->isVisible()) {
            WhenOpen(dialog, act);
            return;
        }
        act();
    });
}

class CFilePackDlgTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    // Each item's data is a format index; row and index differ because formats with empty names
    // are left out.
    static QComboBox* Formats(const D& dialog) { return qobject_cast<QComboBox*>(dialog.GetDlgItem(D::kFormatList)); }
    static QLineEdit* NameEdit(const D& dialog)
    {
        return dialog.GetWindow()->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    }
    /// Chooses the format `index` as the user does.
    static void Choose(const D& dialog, int index)
    {
        QComboBox* list = Formats(dialog);
        const int row = list->findData(index);
        ASSERT_GE(row, 0) << index;
        list->setCurrentIndex(row);
        // setCurrentIndex does not emit activated, so it is emitted by hand as a user's choice
        // would.
        emit list->activated(row);
    }
    static void Check(const D& dialog, int id)
    {
        qobject_cast<QAbstractButton*>(dialog.GetDlgItem(id))->setChecked(true);
    }
    // The -1 default shows that an entry was never written.
    static int Profile(const char* entry) { return static_cast<int>(plat::GetProfileInt(D::kSection, entry, -1)); }

    ZQPrivateHome home;
    ZQTempTree tree{{"out/"}};
    ZQScopedDrives drives{{{'T', tree.Root()}}};
    ZQScriptedUiService ui;
};

TEST_F(CFilePackDlgTest, FiltersAndExtensions)
{
    // "*.*" becomes "*", and an empty filter gives no filters.
    EXPECT_EQ(D::NameFilters(kFilter), (std::vector<std::string>{"LZH書庫ファイル (*.lzh)", "全てのファイル (*)"}));
    EXPECT_EQ(D::NameFilters(""), std::vector<std::string>{});
    const D dialog("T:\\out\\a.lzh", kFilter, "書庫名の指定");
    struct Row {
        const char* name;
        int format;
        const char* expected;
    };
    // Formats 10, 9, 8 and 5 give .tgz, .tar, .tar and .lzh; a name without an extension gets one,
    // and only the last extension of a.b.tar is replaced.
    const Row rows[] = {{"backup.lzh", 10, "backup.tgz"}, {"backup.lzh", 9, "backup.tar"},
                        {"backup", 8, "backup.tar"},      {"a.b.tar", 5, "a.b.lzh"}};
    for (const Row& row : rows)
        EXPECT_EQ(dialog.WithFormatExtension(row.name, row.format), row.expected) << row.name << " " << row.format;
}

TEST_F(CFilePackDlgTest, ChoosingAFormatGivesTheNameItsExtensionAndTheChoicesComeBack)
{
    D dialog("T:\\out\\backup.lzh", kFilter, "書庫名の指定");
    WhenOpen(dialog, [&] {
        EXPECT_EQ(dialog.GetWindow()->windowTitle().toStdString(), "書庫名の指定");
        EXPECT_EQ(dialog.GetWindow()->labelText(QFileDialog::Accept).toStdString(), "圧縮(&P)");
        QComboBox* list = Formats(dialog);
        ASSERT_EQ(list->count(), 8);  // the empty names 2 to 4 are not offered
        const int offered[] = {0, 1, 5, 6, 7, 8, 9, 10};
        for (int row = 0; row < 8; ++row)
            EXPECT_EQ(list->itemData(row).toInt(), offered[row]);
        // With no stored format the list starts on format 5.
        EXPECT_EQ(list->currentData().toInt(), 5);
        EXPECT_TRUE(qobject_cast<QRadioButton*>(dialog.GetDlgItem(D::kUpdateRadio))->isChecked());
        EXPECT_EQ(NameEdit(dialog)->text().toStdString(), "backup.lzh");
        Choose(dialog, 10);
        EXPECT_EQ(NameEdit(dialog)->text().toStdString(), "backup.tgz");
        Choose(dialog, 9);
        EXPECT_EQ(NameEdit(dialog)->text().toStdString(), "backup.tar");
        Check(dialog, D::kNewRadio);
        Check(dialog, D::kSelfExtractingCheck);
        Check(dialog, D::kKeepFormatCheck);
        static_cast<QDialog*>(dialog.GetWindow())->accept();
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPathName(), "T:\\out\\backup.tar");
    EXPECT_EQ(dialog.newArchive, 1);
    EXPECT_EQ(dialog.format, 9);
    EXPECT_EQ(dialog.selfExtracting, 1);
    EXPECT_EQ(Profile(D::kKeepEntry), 1);
    EXPECT_EQ(Profile(D::kLastEntry), 9);
}

TEST_F(CFilePackDlgTest, TheNextDialogStartsWithTheLastFormatOnlyWhenAskedAndCancelStillRemembers)
{
    struct Row {
        int keep;
        int last;
        /// -1: nothing selected.
        int offered;
        int savedLast;
    };
    const Row rows[] = {
        {1, 10, 10, 10},
        {0, 10, 5, 5},
        // A remembered format that is not offered leaves the list without a
        // choice: the archive is made as "LHA -LH5-*", and that is what is kept.
        {1, 3, -1, 5},
        {1, 42, -1, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.keep) + " " + std::to_string(row.last));
        ASSERT_TRUE(plat::WriteProfileInt(D::kSection, D::kKeepEntry, row.keep));
        ASSERT_TRUE(plat::WriteProfileInt(D::kSection, D::kLastEntry, row.last));
        D dialog("T:\\out\\a.lzh", kFilter, "書庫名の指定");
        WhenOpen(dialog, [&] {
            EXPECT_EQ(qobject_cast<QCheckBox*>(dialog.GetDlgItem(D::kKeepFormatCheck))->isChecked(), row.keep == 1);
            QComboBox* list = Formats(dialog);
            EXPECT_EQ(list->currentIndex() < 0 ? -1 : list->currentData().toInt(), row.offered);
            dialog.GetWindow()->reject();
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        // With nothing selected the dialog reports format 5, which is also what gets stored.
        EXPECT_EQ(dialog.format, row.offered < 0 ? 5 : row.offered);
        EXPECT_EQ(Profile(D::kKeepEntry), row.keep);
        EXPECT_EQ(Profile(D::kLastEntry), row.savedLast);
    }
}

}  // namespace
