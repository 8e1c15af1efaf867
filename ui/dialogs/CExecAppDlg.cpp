/*
 * Runs the registered-application dialog over kEntries slots held in four parallel arrays (title,
 * program, directory, options) indexed by slot. OnInitDialog loads them from the "Execute" profile
 * section, and Fill shows one row per slot, empty ones included. Register and Delete change a slot
 * only in memory and then refill. OnDestroy writes every slot back, whichever button closed the
 * dialog, and OnOK copies the selected slot into the result fields.
 */
#include "ui/dialogs/CExecAppDlg.h"

#include "common/ZQPath.h"
#include "common/ZQSizeText.h"
#include "common/ZQTypedPath.h"
#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "platform/Profile.h"
#include "ui/dialogs/CRegistAppDlg.h"

#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>

namespace {

constexpr char kSection[] = "Execute";

const ZQDialogTemplate kTemplate{
    CExecAppDlg::kTemplateId,
    "登録アプリケーション実行",
    0,
    {
        {CExecAppDlg::kList, ZQControlKind::TreeView, "", 0, {0, 0, 1, 4}},
        {IDOK, ZQControlKind::Button, "実行(&X)", kStyleDefault, {1, 0}},
        {CExecAppDlg::kRegister, ZQControlKind::Button, "登録・変更(&R)", 0, {1, 1}},
        {CExecAppDlg::kDelete, ZQControlKind::Button, "削除(&D)", 0, {1, 2}},
        {IDCANCEL, ZQControlKind::Button, "キャンセル", 0, {1, 3}},
    },
};

// Each slot's one-character key, used both in its profile names ("Ttl" + key and so on) and before
// its title in the list.
std::string Key(int index)
{
    return std::string(1, Base36Digit(index));
}

// The entry a key picks: the keypad's digits, the digits and the letters.
int EntryOfKey(const QKeyEvent& key)
{
    const int code = key.key();
    // Digit keys give slots 0 to 9; letters go through Base36DigitValue as upper case.
    if (code >= Qt::Key_0 && code <= Qt::Key_9)
        return code - Qt::Key_0;
    if (code >= Qt::Key_A && code <= Qt::Key_Z)
        return Base36DigitValue(static_cast<char>('A' + (code - Qt::Key_A)));
    return -1;
}

std::string TrimEnd(std::string text)
{
    // Only trailing spaces and tabs are removed; leading blanks stay.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    return text;
}

}  // namespace

CExecAppDlg::CExecAppDlg() : ZQDialog(kTemplate) {}

QTreeWidget* CExecAppDlg::List() const
{
    return static_cast<QTreeWidget*>(GetDlgItem(kList));
}

bool CExecAppDlg::OnInitDialog()
{
    for (int i = 0; i < kEntries; ++i) {
        const auto at = static_cast<std::size_t>(i);
        m_titles[at] = plat::GetProfileString(kSection, "Ttl" + Key(i));
        m_programs[at] = plat::GetProfileString(kSection, "App" + Key(i));
        m_directories[at] = ZQTypedPath::FromStored(plat::GetProfileString(kSection, "Dir" + Key(i)));
        m_options[at] = plat::GetProfileString(kSection, "Opt" + Key(i));
    }
    QTreeWidget* list = List();
    list->setHeaderHidden(false);
    list->setRootIsDecorated(false);
    list->setColumnCount(4);
    list->setHeaderLabels({"タイトル", "実行ファイル", "オプション", "作業ディレクトリ"});
    const int widths[] = {130, 200, 70, 100};
    for (int column = 0; column < 4; ++column)
        list->setColumnWidth(column, widths[column]);
    // A double click goes through OnOK, like the run button.
    QObject::connect(list, &QTreeWidget::itemDoubleClicked, GetWindow(), [this] { OnOK(); });
    Fill();
    // Column 0 is sized after Fill so it fits the keyed titles.
    list->resizeColumnToContents(0);
    SelectRow(0);
    return ZQDialog::OnInitDialog();
}

void CExecAppDlg::Fill()
{
    QTreeWidget* list = List();
    list->clear();
    for (int i = 0; i < kEntries; ++i) {
        const auto at = static_cast<std::size_t>(i);
        auto* row = new QTreeWidgetItem(list);
        // The title cell reads the key, a full-width period, then the title, for example 3．Editor.
        row->setText(0, QString::fromStdString(Key(i) + "．" + m_titles[at]));
        row->setText(1, QString::fromStdString(m_programs[at]));
        row->setText(2, QString::fromStdString(m_options[at]));
        row->setText(3, QString::fromStdString(m_directories[at]));
    }
}

int CExecAppDlg::SelectedRow() const
{
    QTreeWidget* list = List();
    return list->currentItem() ? list->indexOfTopLevelItem(list->currentItem()) : -1;
}

void CExecAppDlg::SelectRow(int row)
{
    if (QTreeWidgetItem* item = List()->topLevelItem(row)) {
        List()->setCurrentItem(item);
        List()->scrollToItem(item);
    }
}

bool CExecAppDlg::PreTranslateMessage(QObject* target, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // A key pressed with Ctrl or Alt is left to the base handling.
        const int entry = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier) ? -1 : EntryOfKey(*key);
        if (entry >= 0) {
            SelectRow(entry);
            // Shift with a slot key only selects the slot; without Shift the slot is also run.
            if (!(key->modifiers() & Qt::ShiftModifier))
                OnOK();
            return true;
        }
    }
    return ZQDialog::PreTranslateMessage(target, event);
}

bool CExecAppDlg::OnCommand(int id, int code)
{
    if (code == BN_CLICKED && id == kRegister) {
        Register();
        return true;
    }
    if (code == BN_CLICKED && id == kDelete) {
        Delete();
        return true;
    }
    return ZQDialog::OnCommand(id, code);
}

void CExecAppDlg::OnOK()
{
    const int row = SelectedRow();
    // Nothing runs without a selected row or while Shift is held, whichever way OK was reached.
    if (row < 0 || (ZQUi().GetAsyncKeys() & MK_SHIFT))
        return;
    const auto at = static_cast<std::size_t>(row);
    resultTitle = m_titles[at];
    resultProgram = m_programs[at];
    resultOptions = m_options[at];
    resultDirectory = m_directories[at];
    // A slot with no program leaves the dialog open, though the result fields already hold its
    // empty texts.
    if (!resultProgram.empty())
        EndDialog(IDOK);
}

void CExecAppDlg::Register()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    const auto at = static_cast<std::size_t>(row);
    CRegistAppDlg dialog;
    dialog.title = m_titles[at];
    dialog.program = m_programs[at];
    dialog.directory = m_directories[at];
    dialog.options = m_options[at];
    dialog.history = history;
    if (dialog.DoModal() != IDOK)
        return;
    std::string title = TrimEnd(dialog.title);
    // An empty title is taken from the program: the title of its unquoted path, or the program
    // text itself when that title is empty.
    if (title.empty()) {
        ZQPath program(dialog.program);
        program.Unquote();
        title = program.GetTitle().empty() ? dialog.program : program.GetTitle();
    }
    m_titles[at] = title;
    m_programs[at] = dialog.program;
    m_directories[at] = dialog.directory;
    m_options[at] = dialog.options;
    // Refill and reselect the edited row so the list shows the new texts.
    Fill();
    SelectRow(row);
}

void CExecAppDlg::Delete()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    const auto at = static_cast<std::size_t>(row);
    // The confirmation names the slot by its title, or by its program when it has no title.
    const std::string& text = m_titles[at].empty() ? m_programs[at] : m_titles[at];
    if (ZQUi().MessageBox(text, "削除してよろしいですか？", MB_OKCANCEL).id != IDOK)
        return;
    // A deleted slot keeps its place and key, with all four texts empty.
    m_titles[at].clear();
    m_programs[at].clear();
    m_directories[at].clear();
    m_options[at].clear();
    Fill();
    SelectRow(row);
    GotoDlgCtrl(kList);
}

void CExecAppDlg::OnDestroy()
{
    // Every slot is written, cleared ones as empty strings, so edits are kept even when the dialog
    // ends by キャンセル.
    for (int i = 0; i < kEntries; ++i) {
        const auto at = static_cast<std::size_t>(i);
        plat::WriteProfileString(kSection, "Ttl" + Key(i), m_titles[at]);
        plat::WriteProfileString(kSection, "App" + Key(i), m_programs[at]);
        plat::WriteProfileString(kSection, "Dir" + Key(i), m_directories[at]);
        plat::WriteProfileString(kSection, "Opt" + Key(i), m_options[at]);
    }
}
