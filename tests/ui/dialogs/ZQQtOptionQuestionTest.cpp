/*
 * Answers the dialogs of ZQQtOptionQuestion built from templates 137 and 138 by using
 * WhenDialogShows, which waits for the modal with that template's name and then works its
 * controls. Each test checks what the dialog was filled from and what the question record holds
 * after IDOK or IDCANCEL.
 */
#include "ui/dialogs/ZQQtOptionQuestion.h"

#include "common/ZQWinConstants.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/ui/dialogs/ZQNestedDialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

namespace {

class ZQQtOptionQuestionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    ZQScriptedUiService ui;
    ZQQtOptionQuestion question;
};

TEST_F(ZQQtOptionQuestionTest, TheAttributeDialogShowsTheQuestionAndItsAnswerComesBack)
{
    struct Row {
        bool single;
        bool tristate;
    };
    // Two rows are checked. For a single item the hidden box is a two-state box shown checked. For
    // marked items the same current value 1 gives a tristate box shown partially checked.
    for (const Row row : {Row{true, false}, Row{false, true}}) {
        SCOPED_TRACE(row.single);
        ZQAttributesQuestion asked;
        asked.targetText = row.single ? "a.txt" : "マークされた項目";
        asked.singleItem = row.single;
        asked.current[ZQAttributesQuestion::kHidden] = 1;
        // Registered before AskAttributes, because the callback can only fire from inside the
        // modal run that call starts.
        WhenDialogShows(137, [&](QWidget& window) {
            EXPECT_EQ(Child<QLineEdit>(window, 1050)->text().toStdString(), asked.targetText);
            auto* hidden = Child<QCheckBox>(window, 1047);
            EXPECT_EQ(hidden->isTristate(), row.tristate);
            EXPECT_EQ(hidden->checkState(), row.single ? Qt::Checked : Qt::PartiallyChecked);
            // Setting 1049 to Checked is expected back as kSet for kArchive, and checking 1094 as
            // recurse 1. The hidden box is left alone, so it returns 1 for one item and kKeep for
            // the partial state of many.
            Child<QCheckBox>(window, 1049)->setCheckState(Qt::Checked);
            Child<QCheckBox>(window, 1094)->setChecked(true);
            QTest::mouseClick(Child<QWidget>(window, IDOK), Qt::LeftButton);
        });
        ASSERT_EQ(question.AskAttributes(asked), IDOK);
        EXPECT_EQ(asked.modes[ZQAttributesQuestion::kArchive], ZQAttributesQuestion::kSet);
        EXPECT_EQ(asked.modes[ZQAttributesQuestion::kHidden], row.single ? 1 : ZQAttributesQuestion::kKeep);
        EXPECT_EQ(asked.recurse, 1);
    }
}

TEST_F(ZQQtOptionQuestionTest, TheTimeStampDialogTakesAndGivesTheFields)
{
    ZQTimestampQuestion asked;
    asked.targetText = "a.txt";
    // Every entry of asked.fields gets the same six values, so year box 1056 shows 2001.
    const int fields[6] = {2001, 2, 3, 4, 5, 6};
    for (auto& time : asked.fields)
        std::copy(std::begin(fields), std::end(fields), time);
    WhenDialogShows(138, [](QWidget& window) {
        EXPECT_EQ(Child<QLineEdit>(window, 1056)->text().toStdString(), "2001");
        // The text 2011 in 1068 is expected back as the last-write year.
        Child<QLineEdit>(window, 1068)->setText("2011");
        QWidget* access = Child<QWidget>(window, 1507);
        // The click lands 6 pixels in from the left edge of 1507 rather than at its centre;
        // afterwards last-access is expected disabled.
        QTest::mouseClick(access, Qt::LeftButton, Qt::NoModifier, QPoint(6, access->height() / 2));
        QTest::mouseClick(Child<QWidget>(window, IDOK), Qt::LeftButton);
    });
    ASSERT_EQ(question.AskTimestamps(asked), IDOK);
    EXPECT_EQ(asked.fields[ZQTimestampQuestion::kLastWrite][ZQTimestampQuestion::kYear], 2011);
    EXPECT_EQ(asked.enabled[ZQTimestampQuestion::kLastAccess], 0);
    EXPECT_EQ(asked.enabled[ZQTimestampQuestion::kLastWrite], 1);

    // Asked again with the record filled by the first run; Cancel must give IDCANCEL.
    WhenDialogShows(138, [](QWidget& window) { QTest::mouseClick(Child<QWidget>(window, IDCANCEL), Qt::LeftButton); });
    EXPECT_EQ(question.AskTimestamps(asked), IDCANCEL);
}

}  // namespace
