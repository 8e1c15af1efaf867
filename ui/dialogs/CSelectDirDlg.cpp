/*
 * Builds the directory chooser as a tree whose items carry their own data: a root keeps its full
 * path, a child keeps its raw directory name, and every item keeps a read state. Directories are
 * read lazily: a placeholder child gives an unread item its expander, and expanding it calls
 * Reload, which lists it again. GoDown resolves a path and walks it from the matching root,
 * expanding each level on the way. A selection change fills the path box, free space and file
 * list. OK takes either the selected item or, when the box text differs from the text shown for
 * the selection, the typed path.
 */
#include "ui/dialogs/CSelectDirDlg.h"

#include "common/ZQDriveInfo.h"
#include "common/ZQFileUtil.h"
#include "common/ZQFindHandle.h"
#include "common/ZQSizeText.h"
#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "common/text/ZQCaseFold.h"
#include "filelist/ZQCurrentDir.h"
#include "filelist/ZQSortOption.h"
#include "operations/ZQCommandStarterServices.h"
#include "options/ZQOptions.h"
#include "platform/FindApi.h"
#include "platform/VolumeApi.h"
#include "ui/dialogs/CMakeDirDlg.h"
#include "ui/dialogs/CRenameFileDlg.h"
#include "ui/dialogs/CSelectSystemFolderDlg.h"
#include "ui/dialogs/ZQSelectDirServices.h"
#include "ui/dialogs/ZQShownName.h"
#include "ui/dialogs/ZQTypedDirectory.h"
#include "ui/framework/ZQDataExchange.h"

#include <QDialog>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using D = CSelectDirDlg;

/// A root item's path; other items have none.
constexpr int kRootRole = Qt::UserRole;
/// 0 readable (or not read yet), 1 a directory that could not be listed.
constexpr int kStateRole = Qt::UserRole + 1;
// Set by Reload when listing fails; such an item gets no children and no expander, and GoDown
// refuses to pass through it.
constexpr int kUnreadable = 1;
/// A directory item's name; its text shows the name readably.
constexpr int kNameRole = Qt::UserRole + 2;
/// How many file names are listed between two looks at Shift.
constexpr int kShiftPollEvery = 256;

// The nine quick buttons take consecutive ids from kQuickButton1, with the mnemonics "&1" to "&9",
// so OnCommand can turn an id back into a jump item index by subtraction.
ZQDialogTemplate MakeTemplate()
{
    ZQDialogTemplate result{D::kTemplateId, "ディレクトリ選択", 0, {}};
    auto& controls = result.controls;
    controls.push_back({D::kTree, ZQControlKind::TreeView, "", 0, {0, 0, 8, 6}});
    controls.push_back({IDC_STATIC, ZQControlKind::Static, "・ファイル(&F)", 0, {0, 6, 1, 3}});
    controls.push_back({D::kFileList, ZQControlKind::ListBox, "", 0, {1, 6, 7, 3}});
    controls.push_back({D::kPathEdit, ZQControlKind::Edit, "", 0, {8, 0, 1, 6}});
    controls.push_back({D::kFreeSpace, ZQControlKind::Static, " 1,234,567,890Bytes Free", 0, {8, 6, 1, 3}});
    controls.push_back({IDC_STATIC, ZQControlKind::Static, "・よく使うディレクトリ", 0, {9, 0, 1, 9}});
    for (int n = 0; n < 9; ++n)
        controls.push_back({D::kQuickButton1 + n, ZQControlKind::Button, "&" + std::to_string(n + 1), 0, {10, n}});
    controls.push_back({D::kJumpButton, ZQControlKind::Button, "ジャンプ(&F)", 0, {11, 0, 1, 2}});
    controls.push_back({D::kHistoryButton, ZQControlKind::Button, "ヒストリ(&D)", 0, {11, 2, 1, 2}});
    controls.push_back({D::kSystemButton, ZQControlKind::Button, "システム(&S)", 0, {11, 4, 1, 2}});
    controls.push_back({D::kSelectAndClose, ZQControlKind::CheckBox, "下のボタンで選択も行なって閉じる", 0,
                        {12, 0, 1, 6}});
    controls.push_back({D::kMakeDirButton, ZQControlKind::Button, "ディレクトリ作成(&K)", 0, {13, 0, 1, 3}});
    controls.push_back({IDOK, ZQControlKind::Button, "OK", kStyleDefault, {13, 5, 1, 2}});
    controls.push_back({IDCANCEL, ZQControlKind::Button, "キャンセル(&C)", 0, {13, 7, 1, 2}});
    return result;
}

/// Calls `entry` for every entry of the directory but "." and ".."; false
/// when it cannot be listed.
bool ListDirectory(const ZQPath& directory, const std::function<void(const plat::WIN32_FIND_DATA&)>& entry)
{
    // The search pattern "*.*" lists every entry; the do/while handles the first entry, which the
    // handle's constructor has already filled in, before asking for the next one.
    plat::WIN32_FIND_DATA data;
    const ZQFindHandle find(ZQPath::Join(directory, "*.*"), data);
    if (!find.IsValid())
        return false;
    do {
        if (data.cFileName != "." && data.cFileName != "..")
            entry(data);
    } while (find.Next(data));
    return true;
}

bool IsDirectory(const plat::WIN32_FIND_DATA& data)
{
    return (data.dwFileAttributes & plat::FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool ShiftHeld()
{
    // Polls the keyboard at the moment of the call rather than reading an event's modifiers, so it
    // also works inside the long listing loop of FillFileList.
    return (ZQUi().GetAsyncKeys() & MK_SHIFT) != 0;
}

// Trailing backslashes are removed on both sides and case is folded, so "C:\" and "c:" count as
// the same root.
bool SameRoot(const std::string& a, const std::string& b)
{
    ZQPath left(a);
    ZQPath right(b);
    left.RemoveTrailingBackslash();
    right.RemoveTrailingBackslash();
    return ZQCaseFold::Equal(left.GetText(), right.GetText());
}

/// A key that types a character of a path rather than moving in the tree.
bool TypesText(const QKeyEvent& key)
{
    // Shift is allowed, so ":" and upper-case letters count as typing, while Ctrl, Alt or Meta
    // combinations stay tree commands.
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key.text();
    // A space is excluded, so it keeps its usual meaning in the tree.
    return !text.isEmpty() && text[0].isPrint() && !text[0].isSpace();
}

/// A drive-relative path ("D:" or "D:work") against the drive's remembered directory.
ZQPath Resolved(ZQPath path)
{
    if (path.IsDriveRelative())
        path.ResolveDriveRelative(ZQCurrentDir::GetDriveDir(path.GetDriveIndex()).GetText());
    return path;
}

}  // namespace

CSelectDirDlg::CSelectDirDlg() : ZQDialog(MakeTemplate()) {}

QTreeWidget* CSelectDirDlg::Tree() const
{
    return static_cast<QTreeWidget*>(GetDlgItem(kTree));
}

// Built recursively from the top: the root's stored path, then one NameOf per level. Null yields
// an empty path, which OnSelectionChanged uses as its stop signal.
ZQPath CSelectDirDlg::PathOf(const QTreeWidgetItem* item)
{
    if (!item)
        return {};
    if (!item->parent())
        return ZQPath(item->data(0, kRootRole).toString().toStdString());
    return ZQPath(PathOf(item->parent()).GetText(), NameOf(item));
}

std::string CSelectDirDlg::NameOf(const QTreeWidgetItem* item)
{
    return item->data(0, kNameRole).toString().toStdString();
}

// An empty start path falls back to the current directory; a path that does not exist is climbed
// up to its nearest existing ancestor before the tree opens it.
bool CSelectDirDlg::OnInitDialog()
{
    if (initialPath.IsEmpty())
        initialPath = ZQCurrentDir::GetCurrentDir();
    else if (!initialPath.IsDirectory())
        initialPath.ClimbToExistingDir();
    QTreeWidget* tree = Tree();
    tree->clear();
    const plat::DWORD drives = plat::GetLogicalDrives();
    // Bit n of the drive mask stands for drive letter n (bit 0 is A), so each present drive gets a
    // root in letter order.
    for (int drive = 0; drive < 26; ++drive) {
        if (drives & (plat::DWORD{1} << drive))
            AddRoot(ZQPath(drive));
    }
    // Drive letters do not cover a network path, so its share root is added as one more root,
    // letting GoDown find it.
    if (initialPath.IsUNC())
        AddRoot(ZQPath(initialPath.GetRoot()));
    // The expansion hook is connected before GoDown, so the levels GoDown expands are read as they
    // open. The window is the connection's context, so the link ends when the window goes away.
    QObject::connect(tree, &QTreeWidget::itemExpanded, GetWindow(), [this](QTreeWidgetItem* item) { OnExpanded(item); });
    QObject::connect(tree, &QTreeWidget::itemDoubleClicked, GetWindow(), [this] { OnOK(); });
    GoDown(initialPath);
    SetWindowText(caption);
    // Reads the saved preference before the base initialisation runs; OnDestroy writes it back.
    selectAndClose = ZQOptions::BtnSelCloseTree ? 1 : 0;
    ZQDialog::OnInitDialog();
    SetToolTips();
    GotoDlgCtrl(kTree);
    return false;
}

void CSelectDirDlg::AddRoot(const ZQPath& root)
{
    const QString text = QString::fromStdString(root.GetText() + "  " + DriveDescription(root.GetText()));
    auto* item = new QTreeWidgetItem(Tree(), QStringList(text));
    // The path rides with the item: a description may hold anything.
    item->setData(0, kRootRole, QString::fromStdString(root.GetText()));
    item->setData(0, kStateRole, 0);
    // A placeholder child, so the root shows an expander before anything is read; the first
    // expansion's Reload deletes it.
    new QTreeWidgetItem(item, QStringList(text));
}

void CSelectDirDlg::OnExpanded(QTreeWidgetItem* item)
{
    // Readable items are read again on every expansion. An unreadable item has no children, so the
    // user cannot expand it.
    if (item->data(0, kStateRole).toInt() == 0)
        Reload(item);
}

void CSelectDirDlg::Reload(QTreeWidgetItem* item)
{
    // Drops the old children, the placeholder included, so a second read does not duplicate
    // entries.
    qDeleteAll(item->takeChildren());
    // Clears an earlier unreadable mark, so a directory that can be listed again is treated as
    // readable.
    item->setData(0, kStateRole, 0);
    const ZQPath path = PathOf(item);
    std::vector<std::string> names;
    const bool listed = ListDirectory(path, [&](const plat::WIN32_FIND_DATA& data) {
        if (IsDirectory(data))
            names.push_back(data.cFileName);
    });
    if (!listed) {
        item->setData(0, kStateRole, kUnreadable);
        return;
    }
    // Names are sorted case-insensitively only when the path's sort key is by name; for other keys
    // they keep the order the listing returned.
    if (ZQSortOption::ForPath(path).GetKey() == ZQSortOption::kByName)
        std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
            return ZQCaseFold::Less(a, b);
        });
    for (const std::string& name : names) {
        auto* child = new QTreeWidgetItem(item, QStringList(QString::fromStdString(ZQShownName::Show(name))));
        child->setData(0, kNameRole, QString::fromStdString(name));
        child->setData(0, kStateRole, 0);
        bool hasSubdirectory = false;
        // Each child directory is listed once here, only to learn whether it has a subdirectory. A
        // child that cannot be listed is marked unreadable; one with a subdirectory gets a "Dummy"
        // placeholder so it shows an expander.
        if (!ListDirectory(ZQPath(path.GetText(), name),
                           [&](const plat::WIN32_FIND_DATA& data) { hasSubdirectory |= IsDirectory(data); }))
            child->setData(0, kStateRole, kUnreadable);
        else if (hasSubdirectory)
            new QTreeWidgetItem(child, QStringList(QStringLiteral("Dummy")));
    }
}

bool CSelectDirDlg::GoDown(ZQPath path)
{
    // The path is resolved first, so "D:" or "D:work" starts from drive D's remembered directory.
    path = Resolved(path);
    std::size_t position = 0;
    const std::string rootPart = path.GetNextComponent(position);
    QTreeWidget* tree = Tree();
    QTreeWidgetItem* item = nullptr;
    for (int i = 0; i < tree->topLevelItemCount() && !item; ++i) {
        QTreeWidgetItem* root = tree->topLevelItem(i);
        // The first component is matched against each root's stored path, not its displayed text,
        // because that text also carries a drive description.
        if (SameRoot(root->data(0, kRootRole).toString().toStdString(), rootPart))
            item = root;
    }
    if (!item)
        return false;
    // Expanding the root reads it, so its children exist for the name match below.
    item->setExpanded(true);
    for (std::string name = path.GetNextComponent(position); !name.empty(); name = path.GetNextComponent(position)) {
        QTreeWidgetItem* found = nullptr;
        for (int i = 0; i < item->childCount() && !found; ++i) {
            if (ZQCaseFold::Equal(NameOf(item->child(i)), name))
                found = item->child(i);
        }
        // A missing or unreadable level ends the walk with false; the selection stays, but the
        // levels already expanded stay open.
        if (!found || found->data(0, kStateRole).toInt() == kUnreadable)
            return false;
        item = found;
        item->setExpanded(true);
    }
    tree->setCurrentItem(item);
    tree->scrollToItem(item);
    return true;
}

void CSelectDirDlg::DoDataExchange(ZQDataExchange& dx)
{
    DDX_Check(dx, kSelectAndClose, selectAndClose);
}

void CSelectDirDlg::SetToolTips()
{
    for (int n = 0; n < 9; ++n) {
        std::string title;
        std::string destination;
        // A tooltip is either the jump item's title and destination or "未登録" when there is no item
        // for that button.
        const std::string tip =
            SelectDirServices().ReadJumpItem(n, title, destination) ? title + " " + destination : "未登録";
        GetDlgItem(kQuickButton1 + n)->setToolTip(QString::fromStdString(tip));
    }
    GetDlgItem(kHistoryButton)->setToolTip(QStringLiteral("ディレクトリ移動履歴"));
}

void CSelectDirDlg::OnSelectionChanged()
{
    const ZQPath path = PathOf(Tree()->currentItem());
    ShowPath(path);
    // With no current item the path box is emptied and the free space and file list keep their old
    // contents.
    if (path.IsEmpty())
        return;
    SetDlgItemText(kFreeSpace, FormatSizeGrouped(GetFreeSpace(path.GetText())) + " Bytes Free");
    // Holding Shift skips the file listing, so moving through large folders stays quick.
    if (!ShiftHeld())
        FillFileList(path);
}

void CSelectDirDlg::FillFileList(const ZQPath& path)
{
    auto* list = static_cast<QListWidget*>(GetDlgItem(kFileList));
    list->clear();
    int count = 0;
    bool stopped = false;
    // Only files are added. Every 256th name checks Shift; once it is held, the remaining entries
    // are still enumerated but ignored. For example, with 1000 files and Shift held throughout,
    // the list stops at 256 names.
    ListDirectory(path, [&](const plat::WIN32_FIND_DATA& data) {
        if (stopped || IsDirectory(data))
            return;
        list->addItem(QString::fromStdString(ZQShownName::Show(data.cFileName)));
        // A huge folder need not be listed to the end to be chosen.
        stopped = ++count % kShiftPollEvery == 0 && ShiftHeld();
    });
}

bool CSelectDirDlg::OnCommand(int id, int code)
{
    // The tree's selection change arrives here as a command, not as a Qt signal.
    if (id == kTree && code == TVN_SELCHANGED) {
        OnSelectionChanged();
        return true;
    }
    if (code != BN_CLICKED)
        return ZQDialog::OnCommand(id, code);
    if (id >= kQuickButton1 && id < kQuickButton1 + 9) {
        std::string title;
        std::string destination;
        // A button without a jump item, or one whose item has an empty destination, does nothing.
        if (SelectDirServices().ReadJumpItem(id - kQuickButton1, title, destination) && !destination.empty())
            GoTo(ZQPath(destination));
        return true;
    }
    switch (id) {
    case kJumpButton:
        GoTo(ZQPath(SelectDirServices().ChooseJumpDirectory()));
        return true;
    case kHistoryButton:
        GoTo(ZQPath(SelectDirServices().ChooseHistoryDirectory()));
        return true;
    case kSystemButton: {
        CSelectSystemFolderDlg system;
        if (system.DoModal() == IDOK)
            GoTo(system.result);
        return true;
    }
    case kMakeDirButton:
        OnMakeDirectory();
        return true;
    default:
        return ZQDialog::OnCommand(id, code);
    }
}

void CSelectDirDlg::GoTo(ZQPath path)
{
    // An empty path (a chooser that returned nothing) is ignored. UpdateData reads the check box
    // first, so a box the user just ticked counts.
    if (path.IsEmpty() || !UpdateData(true))
        return;
    path = Resolved(path);
    // With select-and-close checked or Shift held, the path is taken without checking that it
    // exists; otherwise the tree only moves to it, and a failed GoDown leaves the selection where
    // it was.
    if (selectAndClose || ShiftHeld()) {
        path.RemoveTrailingBackslash();
        result = path.GetText();
        EndDialog(IDOK);
        return;
    }
    GoDown(path);
    GotoDlgCtrl(kTree);
}

void CSelectDirDlg::OnMakeDirectory()
{
    QTreeWidgetItem* parent = Tree()->currentItem();
    if (!parent)
        return;
    CMakeDirDlg dialog;
    // The dialog gets the parent without its trailing backslash.
    dialog.parentDirectory = PathOf(parent);
    dialog.parentDirectory.RemoveTrailingBackslash();
    if (dialog.DoModal() != IDOK || dialog.newName.empty())
        return;
    ZQPath made = dialog.parentDirectory;
    // CreateDirectoryTree may create missing intermediate levels. If Navigate or the creation
    // fails, the attempted path is shown in the error box.
    if (!made.Navigate(dialog.newName) || !CreateDirectoryTree(made.GetText())) {
        ZQUi().MessageBox(made.GetText(), "ディレクトリ作成失敗", MB_ICONERROR);
        return;
    }
    // Collapsing first makes the setExpanded(true) below an actual expansion, whether or not the
    // parent was open before.
    if (parent->isExpanded()) {
        parent->setExpanded(false);
        qDeleteAll(parent->takeChildren());
    }
    Reload(parent);
    parent->setExpanded(true);
    GoDown(made);
    GotoDlgCtrl(kTree);
    // The new directory is also recorded as a destination for the command starter.
    CommandStarterServices().RecordDestination(made);
}

void CSelectDirDlg::ShowPath(const ZQPath& path)
{
    // Keeps both the path and the text the box received for it; OnOK compares against this text to
    // tell typing from display, and TakeTyped restores bytes relative to this path.
    m_shownFor = path;
    m_shownPath = ZQShownName::Show(path.GetText());
    SetDlgItemText(kPathEdit, m_shownPath);
}

bool CSelectDirDlg::PreTranslateMessage(QObject* target, QEvent* event)
{
    // Only key presses aimed at the tree are handled; the path box and other controls keep their
    // own keys.
    if (event->type() != QEvent::KeyPress || target != Tree())
        return false;
    const auto& key = *static_cast<QKeyEvent*>(event);
    if (OnTreeKey(key))
        return true;
    if (!TypesText(key))
        return false;
    // Typing starts a path in the box instead of searching the tree, so
    // what OK takes is what was typed.
    GotoDlgCtrl(kPathEdit);
    // The typed character replaces the box's content, so it becomes the first character of a new
    // path.
    SetDlgItemText(kPathEdit, key.text().toStdString());
    return true;
}

bool CSelectDirDlg::OnTreeKey(const QKeyEvent& key)
{
    const bool ctrl = (key.modifiers() & Qt::ControlModifier) != 0;
    const bool alt = (key.modifiers() & Qt::AltModifier) != 0;
    QTreeWidget* tree = Tree();
    QTreeWidgetItem* caret = tree->currentItem();
    const int code = key.key();
    // Digits 1 to 9 without Alt become index 0 to 8. For example, "3" gives n = 2, drive C's
    // remembered directory, and Ctrl+3 gives jump item 3. These go through GoDown, so they never
    // close the dialog. The key is consumed even when nothing is found.
    if (code >= Qt::Key_1 && code <= Qt::Key_9 && !alt) {
        const int n = code - Qt::Key_1;
        std::string title;
        std::string destination;
        if (!ctrl)
            GoDown(ZQCurrentDir::GetDriveDir(n));
        else if (SelectDirServices().ReadJumpItem(n, title, destination) && !destination.empty())
            GoDown(ZQPath(destination));
        return true;
    }
    switch (code) {
    case Qt::Key_Right:
        // On a closed item, Right falls through to the tree's own handling, which expands it.
        if (!caret || !caret->isExpanded())
            return false;
        ReloadCaret(false);
        return true;
    case Qt::Key_0:
        // Routed through OnCommand, so the chosen folder follows GoTo's select-and-close and Shift
        // rules.
        OnCommand(ctrl ? kSystemButton : kHistoryButton, BN_CLICKED);
        return true;
    case Qt::Key_F5:
        if (caret)
            Reload(caret);
        return true;
    case Qt::Key_Backslash:
    case Qt::Key_yen:
        if (caret) {
            // Climbs from any depth to the top-level item, the drive or share root.
            while (caret->parent())
                caret = caret->parent();
            tree->setCurrentItem(caret);
        }
        return true;
    default:
        break;
    }
    if (!ctrl || !caret)
        return false;
    switch (code) {
    case Qt::Key_D:
        ReloadCaret(true);
        return true;
    case Qt::Key_E:
        if (QTreeWidgetItem* above = tree->itemAbove(caret))
            tree->setCurrentItem(above);
        return true;
    case Qt::Key_X:
        if (QTreeWidgetItem* below = tree->itemBelow(caret))
            tree->setCurrentItem(below);
        return true;
    case Qt::Key_S:
        if (caret->isExpanded())
            caret->setExpanded(false);
        else if (caret->parent())
            tree->setCurrentItem(caret->parent());
        return true;
    default:
        return false;
    }
}

void CSelectDirDlg::ReloadCaret(bool goInto)
{
    QTreeWidget* tree = Tree();
    QTreeWidgetItem* caret = tree->currentItem();
    if (!caret)
        return;
    // Whether the item was open is noted before Reload replaces its children.
    const bool expanded = caret->isExpanded();
    Reload(caret);
    if (!goInto)
        tree->setCurrentItem(caret);
    else if (expanded && caret->childCount() > 0)
        tree->setCurrentItem(caret->child(0));
    else
        caret->setExpanded(true);
}

void CSelectDirDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    const std::string typed = CRenameFileDlg::TrimBlanks(GetDlgItemText(kPathEdit));
    // An empty box, or one still holding the text ShowPath put there, means OK takes the tree's
    // selection.
    if (!typed.empty() && typed != m_shownPath) {
        TakeTyped(typed);
        return;
    }
    QTreeWidgetItem* caret = Tree()->currentItem();
    if (!caret)
        return;
    ZQPath path = PathOf(caret);
    path.RemoveTrailingBackslash();
    result = path.GetText();
    EndDialog(IDOK);
}

void CSelectDirDlg::TakeTyped(const std::string& typed)
{
    ZQPath path;
    // Characters the user did not edit get back the exact bytes of the path the box was showing.
    const std::string text = ZQShownName::Restore(m_shownFor.GetText(), typed);
    // The outcome decides: kShown moves the tree and box to the expanded path and keeps the dialog
    // open, kRefused returns the user to the box, and kTaken ends the dialog.
    switch (ZQTypedDirectory::Take(text, initialPath, GetWindowText(), path)) {
    case ZQTypedDirectory::Outcome::kShown:
        GoDown(path);
        ShowPath(path);
        GotoDlgCtrl(kPathEdit);
        return;
    case ZQTypedDirectory::Outcome::kRefused:
        GotoDlgCtrl(kPathEdit);
        return;
    case ZQTypedDirectory::Outcome::kTaken:
        path.RemoveTrailingBackslash();
        result = path.GetText();
        EndDialog(IDOK);
        return;
    }
}

void CSelectDirDlg::OnDestroy()
{
    // The preference is saved only when the dialog data can still be read.
    if (UpdateData(true))
        ZQOptions::BtnSelCloseTree = selectAndClose != 0;
}
