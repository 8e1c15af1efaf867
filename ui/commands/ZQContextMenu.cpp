/*
 * Builds the context menus from fixed item tables. Each menu kind maps to a resource number, whose
 * items become actions that carry their command id as data and as an "id<n>" object name. Three
 * placeholder ids are replaced by submenus: New (the New resource's items plus numbered New-file
 * items), Send-to (the send-to folder's entries), and the desktop's own commands, which become a
 * grey item when the shell menu yields nothing. ZQContextMenu owns the shell menu and the QMenu,
 * and Track hands both to ZQShellContextMenu::TrackCommand with the receiver CommandReceiver
 * picks. The free functions reuse the same New and Send-to builders for menus made elsewhere.
 */
#include "ui/commands/ZQContextMenu.h"

#include "filelist/ZQFolderFactory.h"
#include "shell/ZQShellNewTypes.h"
#include "ui/views/CBaseView.h"
#include "ui/views/CInfoView.h"
#include "ui/shell/ZQClipboard.h"
#include "common/commands/ZQCommandIds.h"
#include "common/commands/ZQCommandTable.h"
#include "ui/shell/ZQShellContextMenu.h"
#include "workers/ZQSendToFolder.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <initializer_list>
#include <map>

namespace {

// The number of command ids reserved for Send-to items; the Send-to list is cut off at the end of
// this range.
constexpr int kMaxSendToItems = kCmdSendToLast - kCmdSendToFirst + 1;
// Only indexes 0 to 9 get a keyboard accelerator prefix.
constexpr int kNumberedItems = 10;

// Each id becomes a plain item with no caption and no sub-items; the tables below write 0 between
// groups of commands.
std::vector<ZQMenuItem> Items(std::initializer_list<int> ids)
{
    std::vector<ZQMenuItem> items;
    for (int id : ids)
        items.push_back(ZQMenuItem{id, {}, {}});
    return items;
}

// Built by hand because one of its entries is a captioned pop-up with items of its own, which the
// Items shorthand cannot express.
std::vector<ZQMenuItem> FileMenu()
{
    std::vector<ZQMenuItem> items = Items({kCmdShellContextSubmenu, 0, kCmdViewFile, kCmdEditFile});
    items.push_back(ZQMenuItem{0, "その他の開き方(&F)",
                               Items({kCmdOpenWithOther, kCmdViewWithTextViewer, kCmdEditWithTextEditor, 0,
                                      kCmdExtensionSettings})});
    const std::vector<ZQMenuItem> rest =
        Items({0, kCmdSendToSubmenu, 0, kCmdClipboardCut, kCmdClipboardCopy, kCmdPaste, kCmdCopyNames, 0,
               kCmdCreateShortcuts, kCmdDelete, kCmdRecycle, kCmdRename, 0, kCmdCompress, kCmdExtract, 0,
               kCmdProperties});
    items.insert(items.end(), rest.begin(), rest.end());
    return items;
}

// Built once, on first use, as a function-local static, so every menu shares the same tables.
const std::map<int, std::vector<ZQMenuItem>>& Resources()
{
    static const std::map<int, std::vector<ZQMenuItem>> resources = {
        {ZQContextMenu::kFileMenu, FileMenu()},
        {ZQContextMenu::kDirectoryMenu,
         Items({kCmdShellContextSubmenu, 0, kCmdSendToSubmenu, 0, kCmdClipboardCut, kCmdClipboardCopy, kCmdPaste,
                kCmdCopyNames, 0, kCmdCreateShortcuts, kCmdDelete, kCmdRecycle, kCmdRename, 0, kCmdCompress, 0,
                kCmdProperties})},
        {ZQContextMenu::kBackgroundMenu,
         Items({kCmdNewSubmenu, 0, kCmdShellContextSubmenu, 0, kCmdPaste, 0, kCmdMarkAll, kCmdInvertMarks,
                kCmdMarkByWildcard, 0, kCmdDisplayMask, kCmdTemporarySort, kCmdDriveSortSettings, 0,
                kCmdExtensionSettings, 0, kCmdProperties})},
        {ZQContextMenu::kNewMenu, Items({kCmdNewFile, kCmdNewFileTray, kCmdMakeDirectory, kCmdCreateShortcuts, 0})},
        {ZQContextMenu::kPathMenu,
         Items({kCmdShellContextSubmenu, 0, kCmdChangeDrive, kCmdTreeSelect, kCmdDirectoryHistory, kCmdSystemFolder,
                kCmdJumpDirectory, 0, kCmdDriveSortSettings, kCmdVolumeLabel, 0, kCmdExtensionSettings, 0,
                kCmdProperties})},
    };
    return resources;
}

QString CommandText(int id, int resource)
{
    // The directory menu names what the names command copies there.
    if (resource == ZQContextMenu::kDirectoryMenu && id == kCmdCopyNames)
        return QStringLiteral("ディレクトリ名をコピー(&E)");
    // Captions come from the command table; an id the table does not know gets an empty caption.
    const ZQCommandInfo* info = ZQCommandTable::Find(id);
    return info ? QString::fromUtf8(info->menuText.data(), static_cast<qsizetype>(info->menuText.size())) : QString();
}

/// A text of the user's own (a file name, a description) as a menu shows it.
QString UserText(const std::string& text)
{
    // Doubling each ampersand keeps a name such as "A&B" from making B an accelerator, so the name
    // shows as "A&B".
    return QString::fromStdString(text).replace('&', "&&");
}

QString Numbered(int index, const std::string& text)
{
    // Index 3 with "foo" gives "&3. foo"; index 12 gives just "foo".
    return (index < kNumberedItems ? QStringLiteral("&%1. ").arg(index) : QString()) + UserText(text);
}

QAction* AddCommand(QMenu& menu, const QString& text, int id)
{
    QAction* action = menu.addAction(text);
    // The id is stored as data, which RemoveMenuIdRange reads back, and also in the object name
    // below.
    action->setData(id);
    action->setObjectName(QStringLiteral("id%1").arg(id));
    return action;
}

/// The placeholder's pop-up, captioned as the placeholder; owned by `menu`.
QMenu* NewPopup(QMenu& menu, int placeholder)
{
    // Resource 0 is passed so the caption comes straight from the command table, with no per-menu
    // special case.
    auto* popup = new QMenu(CommandText(placeholder, 0), &menu);
    popup->setObjectName(QStringLiteral("id%1").arg(placeholder));
    return popup;
}

int ResourceOfKind(int kind)
{
    // An unknown kind maps to 0, which the constructor treats as nothing to build.
    switch (kind) {
    case kMenuOfBackground:
        return ZQContextMenu::kBackgroundMenu;
    case kMenuOfFile:
        return ZQContextMenu::kFileMenu;
    case kMenuOfDirectory:
        return ZQContextMenu::kDirectoryMenu;
    case kMenuOfPath:
        return ZQContextMenu::kPathMenu;
    default:
        return 0;
    }
}

int PaneOf(QWidget* owner)
{
    // Only a CBaseView knows its pane; any other owner, or none, gives -1.
    const auto* view = dynamic_cast<const CBaseView*>(owner);
    return view ? view->GetPane() : -1;
}

/// Where a chosen command of the program goes. The information view
/// answers its drive menu itself (the properties there are the drive's,
/// not the cursor item's) and hands the rest to its pane; any other
/// owner's window routes the command to the active view.
QWidget* CommandReceiver(QWidget* owner)
{
    if (!owner)
        return nullptr;
    return dynamic_cast<CInfoView*>(owner) ? owner : owner->window();
}

}  // namespace

const std::vector<ZQMenuItem>& ZQContextMenu::Resource(int id)
{
    // A shared empty vector lets callers get a reference even for an unknown id.
    static const std::vector<ZQMenuItem> none;
    const auto found = Resources().find(id);
    return found == Resources().end() ? none : found->second;
}

std::unique_ptr<QMenu> ZQContextMenu::MakeNewMenu(QWidget* parent)
{
    auto menu = std::make_unique<QMenu>(parent);
    menu->setObjectName(QStringLiteral("menu%1").arg(kNewMenu));
    for (const ZQMenuItem& item : Resource(kNewMenu)) {
        if (item.IsSeparator())
            menu->addSeparator();
        else
            AddCommand(*menu, CommandText(item.id, kNewMenu), item.id);
    }
    // The New-file entries follow the fixed items of the New resource.
    AppendShellNewItems(*menu);
    return menu;
}

std::unique_ptr<QMenu> ZQContextMenu::MakeSendToMenu(QWidget* parent)
{
    auto menu = std::make_unique<QMenu>(parent);
    menu->setObjectName(QStringLiteral("id%1").arg(kCmdSendToSubmenu));
    std::vector<std::string> names;
    ListFolderFiles(names);
    AppendFolderFileItems(names, *menu);
    return menu;
}

ZQContextMenu::ZQContextMenu(const std::string& path, int kind, int pane, QWidget* parent) : m_kind(kind)
{
    const int resource = ResourceOfKind(kind);
    // Returning here leaves m_shell and m_menu null, so Track reports false.
    if (path.empty() || resource == 0)
        return;
    // The shell menu has to exist before AddItems runs, because the desktop placeholder queries
    // it.
    m_shell = std::make_unique<ZQShellContextMenu>(path);
    m_shell->SetPane(pane);
    m_menu = std::make_unique<QMenu>(parent);
    m_menu->setObjectName(QStringLiteral("menu%1").arg(resource));
    AddItems(*m_menu, Resource(resource), resource);
}

ZQContextMenu::~ZQContextMenu() = default;

bool ZQContextMenu::Track(int x, int y, QWidget* owner)
{
    if (!m_menu)
        return false;
    // True is returned whether or not a command was chosen.
    ZQShellContextMenu::TrackCommand(*m_menu, x, y, m_shell.get(), CommandReceiver(owner));
    return true;
}

void ZQContextMenu::AddItems(QMenu& menu, const std::vector<ZQMenuItem>& items, int resource)
{
    for (const ZQMenuItem& item : items) {
        if (item.IsSeparator()) {
            menu.addSeparator();
        } else if (item.IsPopup()) {
            auto* popup = new QMenu(QString::fromStdString(item.popup), &menu);
            // Sub-items are built with the parent's resource, so their captions keep that menu's
            // special cases.
            AddItems(*popup, item.items, resource);
            menu.addMenu(popup);
        } else if (item.id == kCmdNewSubmenu || item.id == kCmdSendToSubmenu || item.id == kCmdShellContextSubmenu) {
            AddPlaceholder(menu, item.id);
        } else {
            QAction* action = AddCommand(menu, CommandText(item.id, resource), item.id);
            if (item.id == kCmdPaste)
                action->setEnabled(ZQClipboard::OffersFiles());
        }
    }
}

void ZQContextMenu::AddPlaceholder(QMenu& menu, int id)
{
    // A placeholder is filled only for the menu kinds it belongs to; New in a file menu, for
    // example, falls through to a plain command item at the end.
    if (id == kCmdNewSubmenu && m_kind == kMenuOfBackground) {
        QMenu* popup = NewPopup(menu, id);
        // The New submenu uses resource 202's items, so kNewMenu is also passed as the caption
        // resource.
        AddItems(*popup, Resource(kNewMenu), kNewMenu);
        AppendShellNewItems(*popup);
        menu.addMenu(popup);
    } else if (id == kCmdSendToSubmenu && (m_kind == kMenuOfFile || m_kind == kMenuOfDirectory)) {
        QMenu* popup = NewPopup(menu, id);
        std::vector<std::string> names;
        ListFolderFiles(names);
        AppendFolderFileItems(names, *popup);
        menu.addMenu(popup);
    } else if (id == kCmdShellContextSubmenu) {
        QMenu* popup = NewPopup(menu, id);
        // When the query yields nothing, the pop-up is deleted and a disabled item keeps the slot
        // visible.
        if (m_shell->QueryMenu(*popup)) {
            menu.addMenu(popup);
        } else {
            delete popup;
            AddCommand(menu, CommandText(id, 0), id)->setEnabled(false);
        }
    } else {
        AddCommand(menu, CommandText(id, 0), id);
    }
}

bool BuildContextMenu(QWidget* owner, const std::string& path, int kind, int x, int y)
{
    // The menu is destroyed when this function returns, after Track has shown it.
    ZQContextMenu menu(path, kind, PaneOf(owner), owner);
    return menu.Track(x, y, owner);
}

int TrackPopupMenu(QMenu& menu, int x, int y, QWidget* owner)
{
    return ZQShellContextMenu::TrackCommand(menu, x, y, nullptr, CommandReceiver(owner));
}

void AppendShellNewItems(QMenu& menu)
{
    LoadShellNewTypes();
    const std::vector<ZQShellNewType>& types = ShellNewTypes().GetTypes();
    // Stops at the shorter of the type list and kMaxMenuItems; the third type, for example, gets
    // id kCmdNewFileFirst + 2 and the caption "&2. " plus its description.
    for (int i = 0; i < static_cast<int>(types.size()) && i < ZQShellNewTypes::kMaxMenuItems; ++i)
        AddCommand(menu, Numbered(i, types[static_cast<std::size_t>(i)].description), kCmdNewFileFirst + i);
}

bool ListFolderFiles(std::vector<std::string>& names)
{
    names = ZQSendToFolder::ListEntries();
    return true;
}

void AppendFolderFileItems(const std::vector<std::string>& names, QMenu& menu)
{
    // The listing is handed over before the items are built, so the Send-to command can map an
    // item's index back to its full name.
    ZQSendToFolder::KeepShown(names);
    if (names.empty()) {
        // With no entries, a single disabled item under the first Send-to id keeps the submenu
        // from being empty.
        AddCommand(menu, QStringLiteral("なし"), kCmdSendToFirst)->setEnabled(false);
        return;
    }
    for (int i = 0; i < static_cast<int>(names.size()) && i < kMaxSendToItems; ++i) {
        ZQPath name(names[static_cast<std::size_t>(i)]);
        // Only the caption loses the extension; the id still indexes the full name in `names`.
        name.RemoveExtension();
        AddCommand(menu, Numbered(i, name.GetText()), kCmdSendToFirst + i);
    }
}

bool RemoveMenuIdRange(QMenu* menu, int first, int last)
{
    if (!menu)
        return false;
    // actions() returns a list taken before any removal, so removing actions does not disturb the
    // loop.
    for (QAction* action : menu->actions()) {
        // An action with no data reads as id 0.
        const int id = action->data().toInt();
        if (id >= first && id <= last) {
            menu->removeAction(action);
            // Only actions that the menu itself owns are deleted, and only later; actions owned by
            // others are just detached.
            if (action->parent() == menu)
                action->deleteLater();
        }
    }
    return true;
}
