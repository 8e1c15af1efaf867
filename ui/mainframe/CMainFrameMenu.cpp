// The main window's menu: built from its data, its actions shared with the
// tool bars, the pop-ups whose items change as they open, and the tool
// tips of the tool-bar buttons.

#include "ui/mainframe/CMainFrame.h"

#include "archiverwrap/ZQArchiver.h"
#include "common/text/ZQTextWidth.h"
#include "filelist/ZQFolderFactory.h"
#include "filelist/ZQHistoryLine.h"
#include "filelist/ZQJumpDir.h"
#include "filelist/ZQPane.h"
#include "filelist/ZQTab.h"
#include "options/ZQOptions.h"
#include "platform/Profile.h"
#include "platform/VolumeApi.h"
#include "common/commands/ZQCommandIds.h"
#include "ui/shell/ZQClipboard.h"
#include "common/commands/ZQCommandTable.h"
#include "ui/commands/ZQContextMenu.h"
#include "common/commands/ZQMainMenu.h"
#include "ui/commands/ZQViewServices.h"
#include "ui/dialogs/COptionDllDlg.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include <utility>

namespace {

// Tool tips are cut to the buffer the system gave them, less its NUL.
constexpr std::size_t kMaxToolTipBytes = 255;

// The tool-tip text for a jump-directory button that has no titled entry.
constexpr char kNoJumpDirectory[] = "ディレクトリ未登録";
// The extract item's text when no archiver library is usable.
constexpr char kNoArchiver[] = "解凍不可(DLLなし)";

QString MenuText(int id)
{
    // An id with no entry in the table gets empty text.
    const ZQCommandInfo* info = ZQCommandTable::Find(id);
    return info ? QString::fromUtf8(info->menuText.data(), static_cast<qsizetype>(info->menuText.size()))
                : QString();
}

/// The menu text without its mnemonic marker, key hint and dots.
std::string PlainCommandText(int id)
{
    const ZQCommandInfo* info = ZQCommandTable::Find(id);
    if (!info)
        return {};
    // A separate list text, when the table has one, is used as it is.
    if (!info->listText.empty())
        return std::string(info->listText);
    // Otherwise the menu text is trimmed. For "Copy(&C)...\tCtrl+C", cutting at the tab gives
    // "Copy(&C)...". Then the "(&C)" group is erased, any remaining ampersands go and the trailing
    // dots are dropped, leaving "Copy".
    std::string text(info->menuText.substr(0, info->menuText.find('\t')));
    if (const std::size_t mnemonic = text.find("(&"); mnemonic != std::string::npos)
        text.erase(mnemonic, text.find(')', mnemonic) - mnemonic + 1);
    std::erase(text, '&');
    while (text.ends_with("."))
        text.pop_back();
    return text;
}

/// Item `index` (0-8) of the first page of the jump directories.
bool JumpDirectory(int index, std::string& title, std::string& directory)
{
    const ZQJumpDir* jumpDir = ViewServices().GetJumpDir();
    // Reads page 1 of the jump directories; the result is false when there is no jump-directory
    // store or the item cannot be read.
    return jumpDir && jumpDir->ReadItem(1, index, title, directory);
}

// The formats of the usable archiver libraries, "LZH,ZIP,TAR,rpm,deb";
// empty when none is.
std::string UsableArchiverFormats()
{
    // Each usable library adds its formats followed by a comma; TAR brings rpm and deb along with
    // it.
    static constexpr std::pair<plat::DWORD, const char*> kFormats[] = {
        {ZQOptions::kDllUnlha32, "LZH,"}, {ZQOptions::kDllUnzip32, "ZIP,"},        {ZQOptions::kDllIsh32, "ISH,"},
        {ZQOptions::kDllUnarj32j, "ARJ,"}, {ZQOptions::kDllTar32, "TAR,rpm,deb,"}, {ZQOptions::kDllCab32, "CAB,"},
        {ZQOptions::kDllUnrar32, "RAR,"},
    };
    ZQArchiverWrappers* wrappers = ViewServices().GetArchiverWrappers();
    std::string formats;
    for (const auto& [library, format] : kFormats) {
        // A missing wrapper set or a missing library counts as unusable.
        const ZQArchiver* wrapper = wrappers ? wrappers->Find(library) : nullptr;
        if (wrapper && wrapper->IsUsable())
            formats += format;
    }
    // The last comma is dropped, so usable LZH and TAR libraries give "LZH,TAR,rpm,deb".
    if (!formats.empty())
        formats.pop_back();
    return formats;
}

}  // namespace

void CMainFrame::CreateMenu()
{
    // Paste, in the menu and on the tool bar, follows what the clipboard
    // offers, whoever changed it.
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(application->clipboard(), &QClipboard::dataChanged, this, [this] { UpdateCommandUI(); });
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("menu128"));
    // Each top-level pop-up is registered with a pointer to its item list inside the data
    // ZQMainMenu::Bar() returns. FillPopup reads that pointer on the first opening, so the data
    // must stay alive while a menu is still unfilled.
    for (const ZQMenuItem& popup : ZQMainMenu::Bar()) {
        QMenu* menu = bar->addMenu(QString::fromStdString(popup.popup));
        AddPopup(menu, popup);
        m_unfilledPopups[menu] = &popup.items;
    }
}

// A menu gets its items, its pop-ups' included, when it first opens; until
// then only its title is there. No key is lost by that: commands reach the
// window through the key table, never through the items' own shortcuts.
void CMainFrame::AddPopup(QMenu* menu, const ZQMenuItem& popup)
{
    // The object name is the pop-up's title; PreparePopup compares it with the ZQMainMenu names to
    // choose the extra preparation.
    menu->setObjectName(QString::fromStdString(popup.popup));
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { PreparePopup(menu); });
}

void CMainFrame::FillPopup(QMenu* menu)
{
    // Nested pop-ups are never in the map, because AddMenuItems fills them together with their
    // parent. For them, and for any menu opened before, this returns at once.
    const auto unfilled = m_unfilledPopups.find(menu);
    if (unfilled == m_unfilledPopups.end())
        return;
    const std::vector<ZQMenuItem>& items = *unfilled->second;
    // The entry is erased before the items are added, so reopening the menu adds nothing twice.
    m_unfilledPopups.erase(unfilled);
    AddMenuItems(menu, items);
}

void CMainFrame::AddMenuItems(QMenu* menu, const std::vector<ZQMenuItem>& items)
{
    for (const ZQMenuItem& item : items) {
        if (item.IsSeparator()) {
            menu->addSeparator();
        } else if (item.IsPopup()) {
            QMenu* child = menu->addMenu(QString::fromStdString(item.popup));
            AddPopup(child, item);
            // Child pop-ups get their items straight away, recursively; through AddPopup they get
            // only the aboutToShow hook.
            AddMenuItems(child, item.items);
        } else {
            menu->addAction(MakeAction(item.id));
        }
    }
}

QAction* CMainFrame::MakeAction(int id)
{
    // There is one action per id, shared by every menu that shows the command, so its checked and
    // enabled state is the same everywhere.
    if (QAction* existing = GetAction(id))
        return existing;
    auto* action = new QAction(MenuText(id), this);
    // The id is kept both in the object name, as "id" plus the number, and in the action's data.
    action->setObjectName(QStringLiteral("id%1").arg(id));
    action->setData(id);
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    switch (id) {
    case kCmdToggleDirToolBar:
    case kCmdToggleJumpToolBar:
    case kCmdToggleEditToolBar:
    case kCmdToggleDisplayToolBar:
    case kCmdToggleSortToolBar:
    case kCmdToggleStatusBar:
    case kCmdToggleTabLock:
        // The bar toggles and the tab lock show a check mark, which UpdateCommandUI sets.
        action->setCheckable(true);
        break;
    default:
        break;
    }
    m_actions[id] = action;
    return action;
}

QAction* CMainFrame::GetAction(int id) const
{
    const auto found = m_actions.find(id);
    return found == m_actions.end() ? nullptr : found->second;
}

void CMainFrame::UpdateCommandUI()
{
    // Each bar toggle is checked when its bar exists and is not hidden.
    const std::pair<int, QWidget*> toggles[] = {
        {kCmdToggleDirToolBar, GetToolBar(130)},   {kCmdToggleJumpToolBar, GetToolBar(131)},
        {kCmdToggleEditToolBar, GetToolBar(137)},  {kCmdToggleDisplayToolBar, GetToolBar(132)},
        {kCmdToggleSortToolBar, GetToolBar(133)},  {kCmdToggleStatusBar, statusBar()},
    };
    for (const auto& [id, bar] : toggles) {
        if (QAction* action = GetAction(id))
            action->setChecked(bar && !bar->isHidden());
    }
    ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance();
    // The state comes from the current tab of the frame's active pane. With no factory, pane or
    // tab, the lock is unchecked and both history moves are disabled.
    ZQPane* pane = factory ? factory->GetPane(m_activePane) : nullptr;
    const ZQTab* tab = pane ? pane->GetCurrentTab() : nullptr;
    if (QAction* lock = GetAction(kCmdToggleTabLock))
        lock->setChecked(tab && tab->IsLocked());
    // The line runs from the newest entry (0): back is one older.
    const ZQHistoryLine* line = tab ? tab->GetHistoryLine().Get() : nullptr;
    const int position = line ? line->GetPosition() : 0;
    if (QAction* back = GetAction(kCmdHistoryBack))
        back->setEnabled(line && line->ItemAt(position + 1));
    if (QAction* forward = GetAction(kCmdHistoryForward))
        forward->setEnabled(line && line->ItemAt(position - 1));
    if (QAction* paste = GetAction(kCmdPaste))
        paste->setEnabled(ZQClipboard::OffersFiles());
}

void CMainFrame::PreparePopup(QMenu* popup)
{
    // Filling comes first, so the actions exist before their states and texts are set.
    FillPopup(popup);
    UpdateCommandUI();
    const std::string name = popup->objectName().toStdString();
    if (name == ZQMainMenu::kFilePopup)
        PrepareFilePopup(popup);
    else if (name == ZQMainMenu::kNewPopup)
        PrepareGeneratedPopup(popup, kCmdNewFileFirst, kCmdNewFileLast, false);
    else if (name == ZQMainMenu::kSendToPopup)
        PrepareGeneratedPopup(popup, kCmdSendToFirst, kCmdSendToLast, true);
    else if (name == ZQMainMenu::kDirectoryPopup)
        PrepareDirectoryPopup(popup);
    else if (name == ZQMainMenu::kExecutePopup)
        PrepareExecutePopup(popup);
}

void CMainFrame::PrepareFilePopup(QMenu*)
{
    const std::string formats = UsableArchiverFormats();
    // Compress needs a usable LZH library; extract needs any usable library.
    if (QAction* compress = GetAction(kCmdCompress))
        compress->setEnabled(formats.find("LZH") != std::string::npos);
    if (QAction* extract = GetAction(kCmdExtract)) {
        extract->setEnabled(!formats.empty());
        // With usable formats, the text lists them in front of the extract label, as "LZH,ZIP"
        // followed by the label; with none, the item is disabled and shows the fixed text.
        extract->setText(QString::fromStdString(formats.empty() ? kNoArchiver : formats + "解凍(&U)"));
    }
}

void CMainFrame::PrepareGeneratedPopup(QMenu* popup, int firstId, int lastId, bool dropFirst)
{
    // The items are made afresh each time, from the templates folder or the
    // send-to folder as it is now.
    const QList<QAction*> actions = popup->actions();
    // Only the send-to pop-up drops a leading separator.
    if (dropFirst && !actions.isEmpty() && actions.front()->isSeparator())
        popup->removeAction(actions.front());
    // Items from the last opening are removed by their id range, so the list shows the folder as
    // it is now.
    RemoveMenuIdRange(popup, firstId, lastId);
    const qsizetype kept = popup->actions().size();
    if (firstId == kCmdNewFileFirst) {
        AppendShellNewItems(*popup);
    } else {
        std::vector<std::string> names;
        ListFolderFiles(names);
        AppendFolderFileItems(names, *popup);
    }
    // The actions after the kept ones are the new items. Each one calls OnCommand with the id
    // stored in its data; none of them is in m_actions.
    const QList<QAction*> added = popup->actions().mid(kept);
    for (QAction* action : added) {
        const int id = action->data().toInt();
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    }
}

void CMainFrame::PrepareDirectoryPopup(QMenu*)
{
    // Items 1-9 read jump entries 0-8. Item 3 shows entry 2 as "&3. " followed by the title, or by
    // the directory's display name when the title is empty; when the entry cannot be read, nothing
    // follows the number.
    for (int n = 1; n <= 9; ++n) {
        QAction* action = GetAction(kCmdJumpDirectory1 + n - 1);
        if (!action)
            continue;
        std::string title;
        std::string directory;
        std::string text = "&" + std::to_string(n) + ". ";
        if (JumpDirectory(n - 1, title, directory))
            text += title.empty() ? plat::NameForDisplay(directory) : title;
        action->setText(QString::fromStdString(text));
    }
}

void CMainFrame::PrepareExecutePopup(QMenu*)
{
    for (int n = 0; n <= 9; ++n) {
        QAction* action = GetAction(kCmdRegisteredApp0 + n);
        if (!action)
            continue;
        // Items 0-9 read the "Execute" profile section: key Ttl<n> gives the title, with key
        // App<n> as the fallback. With neither key set, the item shows only its number.
        std::string title = plat::GetProfileString("Execute", "Ttl" + std::to_string(n));
        if (title.empty())
            title = plat::GetProfileString("Execute", "App" + std::to_string(n));
        action->setText(QString::fromStdString("&" + std::to_string(n) + ". " + title));
    }
}

std::string CMainFrame::ToolTipText(int id) const
{
    std::string text;
    if (id >= kCmdJumpDirectory1 && id <= kCmdJumpDirectory9) {
        std::string title;
        std::string directory;
        const bool found = JumpDirectory(id - kCmdJumpDirectory1, title, directory);
        // An entry that was read but has an empty title also gets the unregistered text.
        text = found && !title.empty() ? title + " " + directory : kNoJumpDirectory;
    } else if (id == kCmdHistoryBack || id == kCmdHistoryForward) {
        const bool back = id == kCmdHistoryBack;
        text = back ? "戻る" : "進む";
        ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance();
        // Unlike UpdateCommandUI, this takes the pane from the factory's own active-pane index.
        ZQPane* pane = factory ? factory->GetPane(factory->GetActivePaneIndex()) : nullptr;
        const ZQTab* tab = pane ? pane->GetCurrentTab() : nullptr;
        const ZQHistoryLine* line = tab ? tab->GetHistoryLine().Get() : nullptr;
        // The line runs from the newest entry (0): back is one older.
        const ZQHistoryItem* target = line ? line->ItemAt(line->GetPosition() + (back ? 1 : -1)) : nullptr;
        // With no target the tool tip is just the back or forward word; with a target, it is the
        // target's directory followed by the matching suffix.
        if (target)
            text = target->directory.GetText() + (back ? " へ戻る" : " へ進む");
    } else {
        text = PlainCommandText(id);
    }
    // The text is cut to 255 bytes before it is converted for display.
    return plat::NameForDisplay(ZQTextWidth::CutToBytes(text, kMaxToolTipBytes));
}
