#include "ui/framework/ZQJapaneseQt.h"

#include "tests/app/ZQTestApplication.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QMimeDatabase>
#include <QPushButton>
#include <QTranslator>

namespace {

// Each test leaves Qt as it found it: the other suites of this program
// compare English texts of their own.
class ZQJapaneseQtTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }
    void TearDown() override
    {
        for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
        QLocale::setDefault(m_locale);
    }

    /// The texts a file dialog of Qt's own shows for its name field and
    /// its Cancel button.
    static std::pair<QString, QString> FileDialogTexts()
    {
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        const auto* label = dialog.findChild<QLabel*>(QStringLiteral("fileNameLabel"));
        const auto* buttons = dialog.findChild<QDialogButtonBox*>();
        const QPushButton* cancel = buttons ? buttons->button(QDialogButtonBox::Cancel) : nullptr;
        return {label ? label->text() : QString(), cancel ? cancel->text() : QString()};
    }

private:
    QLocale m_locale;
};

TEST_F(ZQJapaneseQtTest, QtsOwnDialogsAndFileTypesSpeakJapanese)
{
    ASSERT_TRUE(ZQJapaneseQt::Install(*qApp));
    const auto [name, cancel] = FileDialogTexts();
    EXPECT_TRUE(name.contains(QStringLiteral("ファイル名"))) << name.toStdString();
    EXPECT_EQ(cancel, QStringLiteral("キャンセル"));
    // The system's MIME database carries the Japanese description.
    EXPECT_EQ(QMimeDatabase().mimeTypeForName(QStringLiteral("text/plain")).comment(),
              QStringLiteral("平文テキストドキュメント"));
}

TEST_F(ZQJapaneseQtTest, WithoutTheTranslationsQtStaysEnglishAndNothingFails)
{
    EXPECT_FALSE(ZQJapaneseQt::Install(*qApp, QStringLiteral("/nonexistent/translations")));
    EXPECT_TRUE(qApp->findChildren<QTranslator*>().isEmpty());
    const auto [name, cancel] = FileDialogTexts();
    EXPECT_TRUE(name.contains(QStringLiteral("name"))) << name.toStdString();
    EXPECT_EQ(cancel, QStringLiteral("Cancel"));
}

}  // namespace
