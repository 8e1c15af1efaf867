/*
 * Drives ZQMessageBox::Show, which runs a modal box and returns a BoxAnswer. A zero-delay timer
 * acts on the box once it is active. Each test arms OnBox before calling Show, because Show blocks
 * until the box is answered and the timer fires inside its event loop. The checks cover the
 * Japanese buttons each MB_ type shows, the ID given by Escape, Enter or a click, the modifier
 * keys reported with a click, access keys, and the caption and width of the box.
 */
#include "ui/framework/ZQMessageBox.h"

#include "common/ZQWinConstants.h"
#include "tests/app/ZQTestApplication.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

class ZQMessageBoxTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    /// Runs `act` on the box once it is up.
    static void OnBox(std::function<void(QMessageBox&)> act)
    {
        // The timer fires inside the box's own event loop. If the box is not yet the active modal
        // widget, it re-arms itself for the next pass, so act runs once, on the box.
        QTimer::singleShot(0, [act] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                OnBox(act);
                return;
            }
            act(*box);
        });
    }

    static QAbstractButton* ButtonOf(QMessageBox& box, const QString& text)
    {
        // Matching is on the exact shown text, with the accelerator suffix such as (&Y) included.
        for (QAbstractButton* button : box.buttons())
            if (button->text() == text)
                return button;
        return nullptr;
    }
};

TEST_F(ZQMessageBoxTest, JapaneseButtonsAnswerWindowsIds)
{
    struct Row {
        unsigned int type;
        QStringList buttons;
        QString click;  // empty: Escape; "*": Enter
        int answer;
    };
    // Escape gives IDCANCEL when Cancel is shown, IDNO for yes/no and IDOK for a lone OK. Enter
    // presses the default button, which MB_DEFBUTTON2 or MB_DEFBUTTON3 moves.
    const Row rows[] = {
        {MB_OK, {"OK"}, "OK", IDOK},
        {MB_OK | MB_ICONEXCLAMATION, {"OK"}, "", IDOK},
        {MB_OKCANCEL, {"OK", "キャンセル"}, "", IDCANCEL},
        {MB_OKCANCEL, {"OK", "キャンセル"}, "*", IDOK},
        {MB_YESNO | MB_ICONQUESTION, {"はい(&Y)", "いいえ(&N)"}, "いいえ(&N)", IDNO},
        {MB_YESNO | MB_DEFBUTTON2, {"はい(&Y)", "いいえ(&N)"}, "*", IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, {"はい(&Y)", "いいえ(&N)", "キャンセル"}, "はい(&Y)", IDYES},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, {"はい(&Y)", "いいえ(&N)", "キャンセル"}, "*", IDCANCEL},
        {MB_YESNOCANCEL, {"はい(&Y)", "いいえ(&N)", "キャンセル"}, "", IDCANCEL},
        {MB_YESNO, {"はい(&Y)", "いいえ(&N)"}, "", IDNO},
        {MB_RETRYCANCEL, {"再試行(&R)", "キャンセル"}, "再試行(&R)", IDRETRY},
        {MB_ABORTRETRYIGNORE, {"中止(&A)", "再試行(&R)", "無視(&I)"}, "無視(&I)", IDIGNORE},
        {MB_ABORTRETRYIGNORE, {"中止(&A)", "再試行(&R)", "無視(&I)"}, "中止(&A)", IDABORT},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        QStringList shown;
        QString text;
        QString title;
        OnBox([&](QMessageBox& box) {
            text = box.text();
            title = box.windowTitle();
            for (QAbstractButton* button : box.buttons())
                shown.append(button->text());
            if (row.click.isEmpty())
                QTest::keyClick(&box, Qt::Key_Escape);
            else if (row.click == "*")
                QTest::keyClick(box.focusWidget() ? box.focusWidget() : &box, Qt::Key_Return);
            else
                ButtonOf(box, row.click)->click();
        });
        // The text carries markup and an ampersand and is expected back in box.text() exactly as
        // given.
        const ZQUiService::BoxAnswer answer = ZQMessageBox::Show(nullptr, "<b>a & b</b>", "題", row.type);
        EXPECT_EQ(answer.id, row.answer);
        EXPECT_EQ(text, "<b>a & b</b>");
        EXPECT_EQ(title, "題");
        // Both lists are sorted, so the check ignores the order in which the box lays out its
        // buttons.
        shown.sort();
        QStringList expected = row.buttons;
        expected.sort();
        EXPECT_EQ(shown, expected);
    }
}

TEST_F(ZQMessageBoxTest, AnswerCarriesTheModifierKeysOfTheClick)
{
    struct Row {
        Qt::KeyboardModifiers modifiers;
        unsigned int keys;
    };
    // Alt is not in these rows; it is covered by the access-key test below, where the keys are
    // MK_ALT.
    const Row rows[] = {
        {Qt::NoModifier, 0},
        {Qt::ShiftModifier, MK_SHIFT},
        {Qt::ControlModifier, MK_CONTROL},
        {Qt::ShiftModifier | Qt::AltModifier, MK_SHIFT | MK_ALT},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.keys);
        OnBox([&](QMessageBox& box) { QTest::mouseClick(ButtonOf(box, "はい(&Y)"), Qt::LeftButton, row.modifiers); });
        const ZQUiService::BoxAnswer answer = ZQMessageBox::Show(nullptr, "続けますか？", {}, MB_YESNO);
        EXPECT_EQ(answer.id, IDYES);
        EXPECT_EQ(answer.keys, row.keys);
    }
}

// An access key answers as soon as it is pressed: Qt's own buttons would
// first show themselves pressed for a tenth of a second.
TEST_F(ZQMessageBoxTest, AccessKeyAnswersAtOnce)
{
    bool answeredAtOnce = false;
    OnBox([&](QMessageBox& box) {
        // The box is made the active window so that Alt+Y reaches its access-key handling.
        QApplication::setActiveWindow(&box);
        QTest::keyClick(&box, Qt::Key_Y, Qt::AltModifier);
        // Read right after the key click, with no events served in between, so a button that
        // answered only after its pressed-look delay leaves this false. The box is then rejected
        // so that Show returns.
        answeredAtOnce = box.clickedButton() != nullptr;
        if (!answeredAtOnce)
            box.reject();
    });
    const ZQUiService::BoxAnswer answer = ZQMessageBox::Show(nullptr, "終了しますか？", {}, MB_YESNOCANCEL);
    EXPECT_TRUE(answeredAtOnce);
    EXPECT_EQ(answer.id, IDYES);
    EXPECT_EQ(answer.keys, MK_ALT);
}

TEST_F(ZQMessageBoxTest, EmptyCaptionShowsTheProgramsName)
{
    QString title;
    OnBox([&](QMessageBox& box) {
        title = box.windowTitle();
        box.buttons().front()->click();
    });
    ZQMessageBox::Show(nullptr, "x", {}, MB_OK);
    EXPECT_EQ(title, "zq/y");
}

TEST_F(ZQMessageBoxTest, AShortTextStillShowsTheWholeCaption)
{
    const std::string caption = "ファイルごみ箱削除に失敗";
    int width = 0;
    OnBox([&](QMessageBox& box) {
        width = box.width();
        box.buttons().front()->click();
    });
    ZQMessageBox::Show(nullptr, "報告書.txt", caption, MB_ICONERROR);
    // The box must be at least as wide as the measured caption even though its text is short. The
    // second check shows that a longer caption measures wider.
    EXPECT_GE(width, ZQMessageBox::CaptionWidth(caption));
    EXPECT_GT(ZQMessageBox::CaptionWidth(caption), ZQMessageBox::CaptionWidth("失敗"));
}

}  // namespace
