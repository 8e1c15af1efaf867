/*
 * Implements the key-binding dialog. OnInitDialog builds the table `keys` from the option's key
 * file, or from the shipped file when that gives no table, and then fills the command tree and the
 * key list. Every later edit goes into that in-memory table, and only OnOK writes it to disk. The
 * list shows only the entries whose flags equal the checked modifiers, and each row stores its
 * table index so SelectedEntry can find the entry again. Tree items store command ids, with 0 for
 * groups. PreTranslateMessage sets m_clicked on a mouse press over the tree's items so that the
 * next selection change seen by OnCommand binds, while Space binds at once.
 */
#include "vexset/COptionKeyBindDlg.h"

#include "common/ZQTypedPath.h"
#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "common/commands/ZQCommandTable.h"
#include "options/ZQOptions.h"
#include "platform/LastError.h"
#include "platform/SettingsFile.h"
#include "ui/dialogs/ZQOpenFile.h"
#include "ui/framework/ZQDataExchange.h"
#include "vexset/ZQDialogFrame.h"

#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QTreeWidget>

namespace {

using D = COptionKeyBindDlg;

constexpr char kKeyFileFilter[] = "キー定義ファイル|*.KEY|全てのファイル|*.*||";
constexpr char kChooseTitle[] = "キー定義ファイルの指定";
constexpr char kSaveFailed[] = "の書き込みに失敗しました";
constexpr char kEssentialUnbound[] = "次のキーに機能が割り当てられていないので、キー定義ファイルを保存しません。";

// The tree's items carry their command id; a group carries 0.
constexpr int kCommandRole = Qt::UserRole;
// The key list's items carry their table index.
constexpr int kEntryRole = Qt::UserRole;

const ZQDialogTemplate kTemplate{
    D::kTemplateId,
    "キー割り当て",
    0,
    {
        {IDC_STATIC, ZQControlKind::Static, "・キー定義ファイル(&D)", 0, {0, 0, 1, 4}},
        {D::kKeyFileEdit, ZQControlKind::Edit, "", 0, {1, 0, 1, 3}},
        {D::kBrowseButton, ZQControlKind::Button, "参照(&R)...", 0, {1, 3}},
        {D::kShiftCheck, ZQControlKind::CheckBox, "[Shift] (&S)", 0, {2, 0}},
        {D::kCtrlCheck, ZQControlKind::CheckBox, "[Ctrl] (&C)", 0, {2, 1}},
        {D::kAltCheck, ZQControlKind::CheckBox, "[Alt] (&A)", 0, {2, 2}},
        {IDC_STATIC, ZQControlKind::Static, "・キー(&K)", 0, {3, 0}},
        {D::kKeyList, ZQControlKind::ListBox, "", 0, {4, 0, 1, 1}},
        {IDC_STATIC, ZQControlKind::Static, "・割り当て可能な機能(&F)  （[Space]で設定）", 0, {3, 1, 1, 3}},
        {D::kCommandTree, ZQControlKind::TreeView, "", 0, {4, 1, 3, 3}},
        {IDC_STATIC, ZQControlKind::Static, "・現在の機能", 0, {5, 0}},
        {D::kCurrentCommand, ZQControlKind::Static, "", 0, {6, 0}},
        {IDOK, ZQControlKind::Button, "OK", kStyleDefault, {7, 2}},
        {IDCANCEL, ZQControlKind::Button, "キャンセル", 0, {7, 3}},
    },
};

}  // namespace

COptionKeyBindDlg::COptionKeyBindDlg() : ZQDialog(kTemplate) {}

QTreeWidget* COptionKeyBindDlg::Tree() const
{
    // Null when the control is missing or is not a tree, so every caller checks the result.
    return qobject_cast<QTreeWidget*>(GetDlgItem(kCommandTree));
}

bool COptionKeyBindDlg::OnInitDialog()
{
    // Init comes first so the table holds every combination before a file's bindings are read into
    // it.
    keys.Init();
    keyFileName = ZQOptions::KeyFileName.Get().GetText();
    // A file that gives no table (broken, unreadable, missing) would offer
    // every key unassigned, and saved so would leave the file manager
    // without a working key: the shipped keys are offered instead.
    if (keyFileName.empty() || keys.Read(keyFileName) != KeyBind::FileState::kRead)
        keys.Load(GetShippedKeyFile());
    keys.BindEnterKeys();
    ZQDialogFrame::Fix(*GetWindow());
    ZQDialog::OnInitDialog();
    FillTree();
    FillKeyList();
    GotoDlgCtrl(kKeyList);
    // Returns false because the focus has already been put on the key list.
    return false;
}

void COptionKeyBindDlg::DoDataExchange(ZQDataExchange& dx)
{
    DDX_Text(dx, kKeyFileEdit, keyFileName);
}

void COptionKeyBindDlg::FillTree()
{
    QTreeWidget* tree = Tree();
    if (!tree)
        return;
    tree->clear();
    const auto groups = ZQCommandTable::Groups();
    // The group's index is also what GroupCommands takes, so the roots and their children are
    // filled in the same order.
    for (int group = 0; group < static_cast<int>(groups.size()); ++group) {
        auto* root = new QTreeWidgetItem(tree, {QString::fromUtf8(groups[static_cast<std::size_t>(group)].data(),
                                                                  groups[static_cast<std::size_t>(group)].size())});
        // A group stores 0, which Assign refuses, so a click or Space on a group binds nothing and
        // no command can be bound with id 0.
        root->setData(0, kCommandRole, 0);
        for (const ZQCommandInfo& command : ZQCommandTable::GroupCommands(group)) {
            auto* item = new QTreeWidgetItem(
                root, {QString::fromUtf8(command.listText.data(), static_cast<qsizetype>(command.listText.size()))});
            item->setData(0, kCommandRole, command.id);
        }
    }
}

plat::BYTE COptionKeyBindDlg::CheckedFlags() const
{
    // kVirtKey is always set, so entry flags are compared with it included; for example, Shift and
    // Ctrl checked give kVirtKey|kShift|kControl.
    plat::BYTE flags = KeyBind::kVirtKey;
    if (IsDlgButtonChecked(kShiftCheck))
        flags |= KeyBind::kShift;
    if (IsDlgButtonChecked(kCtrlCheck))
        flags |= KeyBind::kControl;
    if (IsDlgButtonChecked(kAltCheck))
        flags |= KeyBind::kAlt;
    return flags;
}

void COptionKeyBindDlg::FillKeyList()
{
    auto* list = qobject_cast<QListWidget*>(GetDlgItem(kKeyList));
    if (!list)
        return;
    // The selected key's name is taken before the rows are cleared, so it can be selected again
    // under the new modifiers. For example, with F5 selected and no modifiers, checking Shift
    // reselects F5 among the Shift keys if it is listed there.
    const QString selected = list->currentItem() ? list->currentItem()->text() : QString();
    const plat::BYTE flags = CheckedFlags();
    {
        // The rows come and go without each telling the dialog of a new selection.
        const QSignalBlocker quiet(list);
        list->clear();
        const auto& entries = keys.GetEntries();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // The flags must match exactly, so checking Shift shows only the Shift entries and not
            // the Shift+Ctrl ones. Entries that IsListed rejects never get a row.
            if (entries[i].flags != flags || !KeyBind::IsListed(entries[i]))
                continue;
            auto* item = new QListWidgetItem(QString::fromStdString(entries[i].keyName), list);
            // The row stores the index into the whole table rather than its row number, because
            // the list shows only a subset of the entries.
            item->setData(kEntryRole, static_cast<int>(i));
        }
        const auto same = list->findItems(selected, Qt::MatchExactly);
        // Falls back to the first row when the old name is not among the new rows.
        list->setCurrentRow(same.isEmpty() ? 0 : list->row(same.front()));
    }
    // Signals were blocked while the rows changed, so the selected key's command is shown once
    // here.
    ShowSelectedCommand();
}

// Alt excludes Shift and Ctrl: clicking Alt clears both, and clicking either of them clears Alt.
// The lists on offer are therefore none, Shift, Ctrl, Shift+Ctrl and Alt.
void COptionKeyBindDlg::OnModifier(int id)
{
    if (id == kAltCheck) {
        CheckDlgButton(kShiftCheck, 0);
        CheckDlgButton(kCtrlCheck, 0);
    } else {
        CheckDlgButton(kAltCheck, 0);
    }
    FillKeyList();
}

KeyBindEntry* COptionKeyBindDlg::SelectedEntry()
{
    const auto* list = qobject_cast<QListWidget*>(GetDlgItem(kKeyList));
    const QListWidgetItem* item = list ? list->currentItem() : nullptr;
    if (!item)
        return nullptr;
    const int index = item->data(kEntryRole).toInt();
    auto& entries = keys.GetEntries();
    // The index is range-checked. The pointer goes straight into the table's vector, so it is
    // valid only while that vector is not resized.
    return index >= 0 && index < static_cast<int>(entries.size()) ? &entries[static_cast<std::size_t>(index)] : nullptr;
}

void COptionKeyBindDlg::ShowSelectedCommand()
{
    const KeyBindEntry* entry = SelectedEntry();
    QTreeWidget* tree = Tree();
    if (!entry || !tree)
        return;
    // Only children are scanned, because groups carry 0. When no item carries the entry's command,
    // neither the tree nor the shown text changes.
    for (int group = 0; group < tree->topLevelItemCount(); ++group) {
        QTreeWidgetItem* root = tree->topLevelItem(group);
        for (int child = 0; child < root->childCount(); ++child) {
            QTreeWidgetItem* item = root->child(child);
            if (item->data(0, kCommandRole).toInt() != entry->command)
                continue;
            // Any selection change this makes reaches OnCommand with m_clicked false, so showing a
            // command never binds it.
            tree->setCurrentItem(item);
            tree->scrollToItem(item);
            SetDlgItemText(kCurrentCommand, item->text(0).toStdString());
            return;
        }
    }
}

void COptionKeyBindDlg::Assign(QTreeWidgetItem* item)
{
    KeyBindEntry* entry = SelectedEntry();
    if (!entry || !item)
        return;
    const int command = item->data(0, kCommandRole).toInt();
    if (command == 0)
        return;
    // The binding goes straight into the table entry; it reaches the file only through OnOK.
    entry->command = static_cast<plat::WORD>(command);
    SetDlgItemText(kCurrentCommand, item->text(0).toStdString());
}

bool COptionKeyBindDlg::OnCommand(int id, int code)
{
    switch (id) {
    case kShiftCheck:
    case kCtrlCheck:
    case kAltCheck:
        if (code != BN_CLICKED)
            break;
        OnModifier(id);
        return true;
    case kKeyList:
        if (code != LBN_SELCHANGE)
            break;
        ShowSelectedCommand();
        return true;
    case kCommandTree:
        if (code != TVN_SELCHANGED)
            break;
        // The flag is cleared before binding, so one mouse press binds at most once. A selection
        // change moved by the keys finds it false and binds nothing.
        if (m_clicked) {
            m_clicked = false;
            Assign(Tree() ? Tree()->currentItem() : nullptr);
        }
        return true;
    case kBrowseButton:
        if (code != BN_CLICKED)
            break;
        ChooseKeyFile();
        return true;
    default:
        break;
    }
    return ZQDialog::OnCommand(id, code);
}

bool COptionKeyBindDlg::PreTranslateMessage(QObject* target, QEvent* event)
{
    QTreeWidget* tree = Tree();
    if (!tree)
        return ZQDialog::PreTranslateMessage(target, event);
    // Mouse events arrive on the tree's viewport, while key events arrive on the tree itself.
    const bool onItems = target == tree->viewport();
    if (onItems && event->type() == QEvent::MouseButtonPress)
        m_clicked = true;
    // A click on the item that is already selected changes nothing; the
    // flag must not outlive it, or a later move by the keys would bind.
    if (onItems && event->type() == QEvent::MouseButtonRelease)
        m_clicked = false;
    if (target == tree && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        // Space binds the current item, and a group is ignored by Assign. Returning true keeps the
        // tree from handling Space itself.
        Assign(tree->currentItem());
        return true;
    }
    return ZQDialog::PreTranslateMessage(target, event);
}

void COptionKeyBindDlg::ChooseKeyFile()
{
    // The chooser starts from the edit's text, which may hold typing that keyFileName has not
    // received yet.
    const std::string chosen =
        ChooseFileToOpen(GetWindow(), kChooseTitle, kKeyFileFilter, GetDlgItemText(kKeyFileEdit));
    if (chosen.empty())
        return;
    // Only the edit changes here; keyFileName picks up the new text through UpdateData in OnOK.
    SetDlgItemText(kKeyFileEdit, chosen);
    // The file's bindings go over the table's; keys it does not list keep
    // what they have.
    keys.Load(chosen);
    // The load may have changed the selected key's binding, so its command is shown again.
    ShowSelectedCommand();
}

void COptionKeyBindDlg::OnOK()
{
    // Copies the edit into keyFileName; on failure the dialog stays open.
    if (!UpdateData(true))
        return;
    // The check runs before anything is written, so a refused table never reaches the file.
    if (const std::vector<std::string> unbound = keys.UnboundEssentialKeys(); !unbound.empty()) {
        std::string names;
        for (const std::string& name : unbound)
            names += "\n" + name;
        ZQUi().MessageBox(kEssentialUnbound + names, kSaveCaption, MB_ICONHAND);
        GotoDlgCtrl(kKeyList);
        return;
    }
    const std::string typed = ZQTypedPath::ToProgram(keyFileName);
    // An empty conversion means the text is not a host path, so it is used as typed.
    const std::string path = typed.empty() ? keyFileName : typed;
    if (!keys.Save(path)) {
        // The bindings stay in the dialog and the option keeps the file that
        // holds the old ones, so nothing is lost on the way to another file.
        const plat::DWORD error = plat::GetLastError();
        ZQUi().MessageBox(path + kSaveFailed + "\n" + plat::SettingsFileErrorText(error), kSaveCaption, MB_ICONHAND);
        GotoDlgCtrl(kKeyFileEdit);
        return;
    }
    // The option names the new file only after the save has succeeded.
    ZQOptions::KeyFileName.Set(ZQPath(path));
    EndDialog(IDOK);
}
