/*
 * Tests AskAfterError, which shows an abort/retry/ignore warning box for the last system error and
 * turns the answer into a ZQErrorChoice. Each row sets the last error and queues a box answer. It
 * then checks the choice, whether a box appeared, and the box's text, caption and type.
 */
#include "operations/ZQSystemErrorBox.h"

#include "common/ZQWinConstants.h"
#include "platform/LastError.h"
#include "tests/support/ZQScriptedUiService.h"

#include <gtest/gtest.h>

namespace {

TEST(ZQSystemErrorBoxTest, TheBoxAndWhatItsAnswerMeans)
{
    struct Row {
        plat::DWORD error;
        int answer;
        ZQErrorChoice choice;
        bool shown;
    };
    const Row rows[] = {
        {plat::ERROR_ACCESS_DENIED, IDABORT, ZQErrorChoice::kAbort, true},
        {plat::ERROR_ACCESS_DENIED, IDRETRY, ZQErrorChoice::kRetry, true},
        {plat::ERROR_ACCESS_DENIED, IDIGNORE, ZQErrorChoice::kIgnore, true},
        // A box that could not show, or no error to show: never a retry loop.
        {plat::ERROR_ACCESS_DENIED, 0, ZQErrorChoice::kIgnore, true},
        {plat::ERROR_ACCESS_DENIED, IDCANCEL, ZQErrorChoice::kIgnore, true},
        {0, IDRETRY, ZQErrorChoice::kIgnore, false},
    };
    for (const Row& row : rows) {
        // The trace names the error and answer of the row being checked.
        SCOPED_TRACE(::testing::Message() << row.error << " " << row.answer);
        ZQScriptedUiService ui;
        ui.QueueAnswer(row.answer);
        plat::SetLastError(row.error);
        EXPECT_EQ(AskAfterError("ファイルコピー"), row.choice);
        // With error 0 no box is shown at all, and the result is kIgnore even though IDRETRY is
        // queued.
        ASSERT_EQ(ui.Boxes().size(), row.shown ? 1u : 0u);
        if (row.shown) {
            // Every shown row uses ERROR_ACCESS_DENIED, whose code is 5, so the same code suffix
            // fits all of them.
            EXPECT_EQ(ui.Boxes()[0].text, plat::FormatMessage(row.error) + "\nエラーコード：5");
            EXPECT_EQ(ui.Boxes()[0].caption, "ファイルコピー");
            EXPECT_EQ(ui.Boxes()[0].type, MB_ICONWARNING | MB_ABORTRETRYIGNORE);
        }
    }
}

}  // namespace
