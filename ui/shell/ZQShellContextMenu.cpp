/*
 * Builds and runs the desktop commands for one path. Create parses the path into its parent folder
 * and item once and finds the applications for the item's MIME types. Its result is cached, so
 * QueryMenu, InvokeCommand and the helpers can each call it freely. QueryMenu fills a QMenu with
 * actions whose data is the command identifier. TrackCommand shows the menu and routes the chosen
 * identifier, either to InvokeCommand or as a ZQCommandEvent posted to a window. Commands start
 * detached processes, put a one-item listing on the clipboard, or issue a paste through
 * ZQCommandStarters.
 */
#include "ui/shell/ZQShellContextMenu.h"

#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQFolderFactory.h"
#include "filelist/ZQNullFiles.h"
#include "operations/ZQCommandStarters.h"
#include "platform/ProcessApi.h"
#include "platform/VolumeApi.h"
#include "common/ZQMimeApps.h"
#include "ui/shell/ZQClipboard.h"
#include "ui/dialogs/CShellPropertiesDlg.h"
#include "ui/framework/ZQCommandEvent.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMimeDatabase>
#include <QWidget>

namespace {

/// A text shown in a menu, its "&" kept from marking a mnemonic.
QString MenuLabel(const std::string& text)
{
    // For example, "R&D" becomes "R&&D", which the menu shows as "R&D".
    return QString::fromStdString(text).replace('&', "&&");
}

QAction* AddItem(QMenu& menu, const QString& text, int id)
{
    QAction* action = menu.addAction(text);
    action->setData(id);
    // The object name "id25" for kCut lets the action be found by name; the identifier in data()
    // is what TrackCommand reads.
    action->setObjectName(QStringLiteral("id%1").arg(id));
    return action;
}

/// The item's MIME type and every type it derives from, most specific first.
std::vector<std::string> MimeTypesOf(const std::string& host, bool directory)
{
    // A directory takes its type without asking the database.
    if (directory)
        return {"inode/directory"};
    // mimeTypeForFile with its default mode may look at the file's content as well as its name.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QString::fromStdString(host));
    std::vector<std::string> types;
    if (type.isValid())
        types.push_back(type.name().toStdString());
    // The ancestors come after the type itself, so applications for the specific type are asked
    // for first.
    for (const QString& parent : type.allAncestors())
        types.push_back(parent.toStdString());
    return types;
}

/// The terminal emulator a program that runs in a terminal is started in.
std::vector<std::string> TerminalPrefix()
{
    // An empty or unset $TERMINAL falls back to x-terminal-emulator; either way the program
    // follows "-e" as its own arguments.
    std::string terminal = plat::GetEnvironmentVariable("TERMINAL");
    if (terminal.empty())
        terminal = "x-terminal-emulator";
    return {terminal, "-e"};
}

}  // namespace

ZQShellContextMenu::ZQShellContextMenu(const ZQPath& path) : m_path(path) {}

bool ZQShellContextMenu::Create()
{
    // A failed parse is remembered too, since m_created is set before parsing.
    if (m_created)
        return m_parsed;
    m_created = true;
    m_parsed = !m_path.IsEmpty() && m_item.ParseWithFolder(m_path, m_folder);
    if (!m_parsed)
        return false;
    m_directory = m_path.IsRoot() || m_path.IsDirectory();
    const std::string host = plat::ToHost(m_path);
    m_applications = ZQMimeApps::FromSystem().ApplicationsFor(MimeTypesOf(host, m_directory));
    // The list is capped at 19 entries (kLastOpenWith - kFirstOpenWith + 1), so open-with
    // identifiers stay in 1-19 and never reach kProperties.
    if (m_applications.size() > static_cast<std::size_t>(kLastOpenWith - kFirstOpenWith + 1))
        m_applications.resize(static_cast<std::size_t>(kLastOpenWith - kFirstOpenWith + 1));
    return true;
}

bool ZQShellContextMenu::QueryMenu(QMenu& menu)
{
    if (!Create())
        return false;
    for (std::size_t i = 0; i < m_applications.size(); ++i) {
        // Only the first application gets the "(&O)" mnemonic and becomes the default action.
        const QString text = MenuLabel(m_applications[i].GetName()) + "で開く" + (i == 0 ? "(&O)" : "");
        QAction* action = AddItem(menu, text, kFirstOpenWith + static_cast<int>(i));
        if (i == 0)
            menu.setDefaultAction(action);
    }
    if (!m_applications.empty())
        menu.addSeparator();
    AddItem(menu, "切り取り(&T)", kCut);
    AddItem(menu, "コピー(&C)", kCopy);
    // The paste item's enabled state is read once, when the menu is filled, and is not refreshed
    // while it is shown.
    if (m_directory)
        AddItem(menu, "貼り付け(&P)", kPaste)->setEnabled(ZQClipboard::OffersFiles());
    menu.addSeparator();
    AddItem(menu, "プロパティ(&R)", kProperties);
    return true;
}

bool ZQShellContextMenu::Track(QMenu& menu, int x, int y, QWidget* owner)
{
    // Commands are posted to the owner's top-level window, not to the owner itself.
    TrackCommand(menu, x, y, this, owner ? owner->window() : nullptr);
    return true;
}

int ZQShellContextMenu::TrackCommand(QMenu& menu, int x, int y, ZQShellContextMenu* shell, QWidget* receiver)
{
    const QAction* chosen = menu.exec(QPoint(x, y));
    // A dismissed menu yields no action, and so the identifier 0, which runs nothing.
    const int id = chosen ? chosen->data().toInt() : 0;
    // Without a shell, identifiers in this menu's range are posted to the receiver like any other
    // command.
    if (shell && id >= 1 && id <= kLastShellId)
        shell->InvokeCommand(id);
    else if (id != 0 && receiver)
        QCoreApplication::postEvent(receiver, new ZQCommandEvent(id));
    return id;
}

bool ZQShellContextMenu::InvokeCommand(int id)
{
    if (!Create())
        return false;
    // The range is bounded by the applications actually found: with 3 applications, id 5 falls
    // through to the switch and answers false.
    if (id >= kFirstOpenWith && id < kFirstOpenWith + static_cast<int>(m_applications.size()))
        return OpenWith(m_applications[static_cast<std::size_t>(id - kFirstOpenWith)]);
    switch (id) {
    case kProperties: {
        CShellPropertiesDlg dialog;
        dialog.path = GetItemDisplayName(m_folder, m_item.Get(), ZQItemIDList::kForParsing);
        // Only an OK from the dialog counts as success.
        return dialog.DoModal() == IDOK;
    }
    case kCut:
    case kCopy:
        return PutOnClipboard(id == kCut);
    case kPaste:
        // A paste into something that is not a directory fails, even when called directly through
        // Paste().
        return m_directory && PasteInto();
    default:
        return false;
    }
}

bool ZQShellContextMenu::OpenWith(const ZQDesktopEntry& application) const
{
    const std::string host = plat::ToHost(m_path);
    const std::vector<std::vector<std::string>> lines = application.CommandLines({host});
    // started begins false when there is no command line or no host path, so failure is reported
    // even though nothing ran.
    bool started = !lines.empty() && !host.empty();
    for (std::vector<std::string> argv : lines) {
        if (application.RunsInTerminal()) {
            std::vector<std::string> prefix = TerminalPrefix();
            argv.insert(argv.begin(), prefix.begin(), prefix.end());
        }
        // The call is on the left of &&, so every command line is still started after one fails.
        // The working directory is the item itself for a directory and its parent folder
        // otherwise.
        started = plat::StartDetachedProcess(argv, m_directory ? m_path : m_folder) && started;
    }
    if (!started)
        ZQUi().SetStatusText(application.GetName() + "を起動できませんでした");
    return started;
}

bool ZQShellContextMenu::PutOnClipboard(bool cut) const
{
    // The clipboard takes a listing, not a path: a one-item snapshot whose path and real path are
    // the parent folder, with its cursor on that item.
    auto snapshot = std::make_unique<ZQNullFiles>();
    snapshot->SetPath(m_folder);
    snapshot->SetRealPath(m_folder);
    std::unique_ptr<ZQFileItem> item = snapshot->NewItem();
    item->SetName(m_item.GetDisplayName(m_folder));
    snapshot->AddItem(std::move(item));
    snapshot->SetCursor(0);
    // PutFiles answers 4 when it succeeded, so only that value counts as done.
    return ZQClipboard::PutFiles(std::move(snapshot), cut) == 4;
}

bool ZQShellContextMenu::PasteInto() const
{
    int pane = m_pane;
    // With no pane set, the active pane of the folder factory is used; without a factory the paste
    // cannot start.
    if (pane < 0) {
        const ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance();
        if (!factory)
            return false;
        pane = factory->GetActivePaneIndex();
    }
    return ZQCommandStarters::IssuePaste(pane, m_path);
}
