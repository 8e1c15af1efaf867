/*
 * Calls AskNewName and ResolveNameClash against real files under drive T:, with
 * ZQScriptedNameClash queueing what the user types or chooses in each dialog and
 * ZQScriptedUiService recording the boxes shown. Each test checks the int result, the path or
 * outcome text handed back, and the questions and boxes that were asked.
 */
#include "operations/ZQNameClash.h"

#include "common/ZQWinConstants.h"
#include "tests/operations/ZQEngineFixture.h"

#include <gtest/gtest.h>

namespace {

class ZQNameClashTest : public ZQEngineFixture {};

// Five bad names in a row (paths with either separator, dot entries and an empty name) each cost
// one invalid-name box and one more question; the sixth question takes fine.txt, giving 6
// questions and 5 boxes.
TEST_F(ZQNameClashTest, AskNewNameProposesAFreeNameAndRefusesWhatIsNotOneName)
{
    m_tmp.Add("dst/a.txt");
    for (const char* bad : {"sub\\x.txt", "sub/x.txt", ".", "..", ""})
        m_questions.QueueName(ZQScriptedNameClash::Typed(bad));
    m_questions.QueueName(ZQScriptedNameClash::Typed("fine.txt"));

    ZQPath chosen;
    EXPECT_EQ(AskNewName("T:\\dst", "a.txt", "題", chosen), 6);

    EXPECT_EQ(chosen.GetText(), "T:\\dst\\fine.txt");
    const auto asked = m_questions.NameQuestions();
    ASSERT_EQ(asked.size(), 6u);
    EXPECT_EQ(asked[0].caption, "題");
    EXPECT_EQ(asked[0].currentName, "a.txt");
    // a.txt is taken, so the first proposal is the next free numbered name.
    EXPECT_EQ(asked[0].newName, "a(2).txt");
    EXPECT_EQ(m_ui.Boxes().size(), 5u);
    EXPECT_EQ(m_ui.Boxes()[0].text, plat::FormatMessage(plat::ERROR_INVALID_NAME));
    // A name holding a separator is refused, not created as a subfolder.
    EXPECT_FALSE(m_tmp.Exists("sub"));
}

TEST_F(ZQNameClashTest, ATakenNameAsksWhetherToTypeAgain)
{
    m_tmp.Add("dst/a.txt");
    m_tmp.Add("dst/taken.txt");
    m_tmp.Add("dst/folder/");
    struct Row {
        const char* typed;
        int box;
        int result;
        const char* text;
    };
    // Yes asks for a name again, so free.txt is used and the result is 6; No and Cancel end it
    // with their own box answer as the result.
    const Row rows[] = {
        {"taken.txt", IDNO, IDNO, "既に同名のファイルが存在しました。違う名前を入れ直しますか？\n\n"
                                  "[はい]入れ直す  [いいえ]このファイルをスキップ　[キャンセル]全て中止"},
        {"folder", IDCANCEL, IDCANCEL, "既に同名のディレクトリが存在しました。違う名前を入れ直しますか？\n\n"
                                       "[はい]入れ直す  [いいえ]このディレクトリをスキップ　[キャンセル]全て中止"},
        {"taken.txt", IDYES, 6, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        ZQScriptedUiService ui;
        ZQScriptedNameClash questions;
        questions.QueueName(ZQScriptedNameClash::Typed(row.typed));
        questions.QueueName(ZQScriptedNameClash::Typed("free.txt"));
        ui.QueueAnswer(row.box);
        ZQPath chosen;
        EXPECT_EQ(AskNewName("T:\\dst", "a.txt", "c", chosen), row.result);
        ASSERT_EQ(ui.Boxes().size(), 1u);
        EXPECT_EQ(ui.Boxes()[0].caption, row.typed);
        if (row.text)
            EXPECT_EQ(ui.Boxes()[0].text, row.text);
        else
            EXPECT_EQ(questions.NameQuestions().size(), 2u);
    }
    // Cancel in the rename dialog skips the file.
    ZQPath chosen;
    m_questions.QueueName(ZQScriptedNameClash::Cancelled());
    EXPECT_EQ(AskNewName("T:\\dst", "a.txt", "c", chosen), 7);
}

TEST_F(ZQNameClashTest, ResolveNameClashAnswersWithItsOutcome)
{
    m_tmp.Add("src/a.txt", "s");
    m_tmp.Add("dst/a.txt", "d");
    m_tmp.Add("dst/A.TXT", "other case");
    std::string outcome;
    ZQSameFileQuestion question;
    ZQPath destination("T:\\dst\\b.txt");
    // b.txt is free, so the outcome is the verb as given and nothing is asked; A.TXT has a
    // different case and is no clash.
    EXPECT_EQ(ResolveNameClash("T:\\src\\b.txt", question, "移動", {}, destination, outcome), 4);
    EXPECT_EQ(outcome, "移動");
    EXPECT_TRUE(m_questions.FileQuestions().empty()) << "a free name asks nothing, other cases are other names";

    destination = "T:\\dst\\a.txt";
    // Cancelling the file question gives 5 with an empty outcome.
    m_questions.QueueFile(ZQScriptedNameClash::Cancelled());
    EXPECT_EQ(ResolveNameClash("T:\\src\\a.txt", question, "移動", {}, destination, outcome), 5);
    EXPECT_EQ(outcome, "");

    // Choice 2 opens the rename dialog, and cancelling it gives 6 with the skip outcome; the
    // dialog's caption joins the clash text with the verb.
    m_questions.QueueFile(ZQScriptedNameClash::Choice(2));
    m_questions.QueueName(ZQScriptedNameClash::Cancelled());
    EXPECT_EQ(ResolveNameClash("T:\\src\\a.txt", question, "移動", {}, destination, outcome), 6);
    EXPECT_EQ(outcome, "スキップ");
    EXPECT_EQ(m_questions.NameQuestions().back().caption, "同名のファイルが存在します/移動");
}

}  // namespace
