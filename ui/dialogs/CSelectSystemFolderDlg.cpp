/*
 * Shows the special folders as a list and closes with the one picked, by OK, a double click or a
 * single key. Entries() builds the texts and folders anew on each call. OnInitDialog keeps that
 * list in m_entries and fills the list box from it in the same order, so a row of the list box is
 * also an index into m_entries. Key presses pass through PreTranslateMessage to KeyOf and
 * PickByKey, which selects a row and runs the same OnOK that the button and the double click use.
 */
#include "ui/dialogs/CSelectSystemFolderDlg.h"

#include "common/ZQWinConstants.h"
#include "options/ZQOptions.h"

#include <QKeyEvent>
#include <QListWidget>

#include <cstring>

namespace {

const ZQDialogTemplate kTemplate{
    CSelectSystemFolderDlg::kTemplateId,
    "システムフォルダへ移動",
    0,
    {
        {CSelectSystemFolderDlg::kList, ZQControlKind::ListBox, "", 0, {0, 0, 1, 2}},
        {IDOK, ZQControlKind::Button, "OK", kStyleDefault, {1, 0}},
        {IDCANCEL, ZQControlKind::Button, "キャンセル", 0, {1, 1}},
    },
};

/// The keys that pick an entry; every other key goes to the dialog.
constexpr char kKeys[] = "0123456789CDFHNPRSTVW";

/// The key of an event as a character of kKeys, the keypad counting as the
/// digits; 0 for another key or with Ctrl or Alt held.
char KeyOf(const QKeyEvent& key)
{
    // Shift is not tested, and Qt gives a letter key the same code either way, so Shift+C still
    // picks the cookies entry.
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return 0;
    const int code = key.key();
    char c = 0;
    if (code >= Qt::Key_0 && code <= Qt::Key_9)
        c = static_cast<char>('0' + (code - Qt::Key_0));
    else if (code >= Qt::Key_A && code <= Qt::Key_Z)
        c = static_cast<char>('A' + (code - Qt::Key_A));
    // A digit or letter outside kKeys, such as A or Z, gives 0, as does any other key.
    return c != 0 && std::strchr(kKeys, c) ? c : 0;
}

}  // namespace

CSelectSystemFolderDlg::CSelectSystemFolderDlg() : ZQDialog(kTemplate) {}

std::vector<CSelectSystemFolderDlg::Entry> CSelectSystemFolderDlg::Entries()
{
    return {
        {"0.デスクトップ", ZQPath::SetDesktopDir()},
        {"1.スタート メニュー", ZQPath::SetStartMenuDir()},
        {"2.プログラム", ZQPath::SetProgramsDir()},
        {"3.スタート アップﾟ", ZQPath::SetStartupDir()},
        {"V.お気に入り", ZQPath::SetFavoritesDir()},
        {"R.最近使ったファイル", ZQPath::SetRecentDir()},
        {"W.Ｗindows ディレクトリ", ZQPath::SetWindowsDir()},
        {"S.Windows システム", ZQPath::SetSystemDir()},
        {"F.フォント", ZQPath::SetFontsDir()},
        {"T.テンポラリ", ZQPath::SetTempDir()},
        {"N.送る", ZQPath::SetSendToDir()},
        {"P.マイ ドキュメント", ZQPath::SetPersonalDir()},
        {"C.クッキー", ZQPath::SetCookiesDir()},
        {"H.ヒストリー", ZQPath::SetHistoryDir()},
        {"4.デスクトップ     - All Users(NT)", ZQPath::SetCommonDesktopDir()},
        {"5.スタートメニュー - All Users(NT)", ZQPath::SetCommonStartMenuDir()},
        {"6.プログラム       - All Users(NT)", ZQPath::SetCommonProgramsDir()},
        {"7.スタートアップ   - All Users(NT)", ZQPath::SetCommonStartupDir()},
        {"D.zq設定ファイルディレクトリ", ZQOptions::ConfigDir.Get()},
    };
}

bool CSelectSystemFolderDlg::OnInitDialog()
{
    m_entries = Entries();
    auto* list = static_cast<QListWidget*>(GetDlgItem(kList));
    for (const Entry& entry : m_entries)
        list->addItem(QString::fromStdString(entry.text));
    // Row 0 is selected at the start, so OK without a choice takes the desktop entry.
    list->setCurrentRow(0);
    ZQDialog::OnInitDialog();
    GotoDlgCtrl(kList);
    return false;
}

void CSelectSystemFolderDlg::OnOK()
{
    const int row = static_cast<QListWidget*>(GetDlgItem(kList))->currentRow();
    // An entry without a folder here leads nowhere; the dialog stays.
    if (row < 0 || row >= static_cast<int>(m_entries.size()) || m_entries[row].folder.IsEmpty())
        return;
    result = m_entries[row].folder;
    EndDialog(IDOK);
}

bool CSelectSystemFolderDlg::OnCommand(int id, int code)
{
    if (id == kList && code == LBN_DBLCLK) {
        OnOK();
        return true;
    }
    return ZQDialog::OnCommand(id, code);
}

bool CSelectSystemFolderDlg::PreTranslateMessage(QObject*, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const char key = KeyOf(*static_cast<QKeyEvent*>(event));
    if (key == 0)
        return false;
    PickByKey(key);
    // Returning true keeps a picking key from reaching the dialog, even when PickByKey finds no
    // entry.
    return true;
}

void CSelectSystemFolderDlg::PickByKey(char key)
{
    for (std::size_t row = 0; row < m_entries.size(); ++row) {
        // Only the first byte of the text is compared: the ASCII key before the dot, since every
        // entry text begins with it.
        if (m_entries[row].text[0] != key)
            continue;
        static_cast<QListWidget*>(GetDlgItem(kList))->setCurrentRow(static_cast<int>(row));
        OnOK();
        return;
    }
}
