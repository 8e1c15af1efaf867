#include "app/ZQAppAutomationHost.h"

#include "app/core/ZQAppServices.h"
#include "common/ZQPath.h"
#include "common/ZQTypedPath.h"
#include "common/commands/ZQCommandIds.h"
#include "filelist/ZQFileOperator.h"
#include "filelist/ZQFolderFactory.h"
#include "filelist/ZQVirtualFolderRules.h"
#include "filelist/render/ZQRender.h"
#include "filelist/virtual/ZQTrayFile.h"
#include "options/ZQOptions.h"
#include "platform/FileApi.h"
#include "platform/FileKindApi.h"
#include "platform/LastError.h"
#include "ui/mainframe/CMainFrame.h"
#include "ui/mainframe/CMainFrameVisitor.h"
#include "ui/mainframe/ZQChangeDirVisitor.h"
#include "ui/views/CFilerView.h"
#include "ui/views/CInfoView.h"
#include "viewermodel/ZQTextViewerState.h"

#include <QCoreApplication>

#include <functional>
#include <memory>

namespace {

constexpr int kCurrentPane = 129;
/// The mark bits automation reports: marked, write-locked, read-locked.
constexpr std::uint32_t kReportedMarks = ZQFileItem::kMarked | ZQFileItem::kLockFlags;

/// Work posted to the frame, run from its event loop.
class ZQFrameWork final : public CMainFrameVisitor {
public:
    explicit ZQFrameWork(std::function<void(CMainFrame&)> work) : m_work(std::move(work)) {}

    bool Visit(CMainFrame& frame) override
    {
        m_work(frame);
        return true;
    }

private:
    std::function<void(CMainFrame&)> m_work;
};

void Post(std::function<void(CMainFrame&)> work)
{
    CMainFrameVisitor::Post(std::make_unique<ZQFrameWork>(std::move(work)));
}

/// The pane's current list; null without the factory or a list.
ZQFileOperator* CurrentList(int pane)
{
    ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance();
    return factory ? factory->GetCurrentList(pane) : nullptr;
}

void ReadPane(const ZQFileOperator* list, ZQAutomationHost::PaneState& state)
{
    if (!list)
        return;
    state.directory = list->GetPath().GetText();
    state.cursorPath = list->GetCursorPath().GetText();
    const ZQFileItem* item = list->ItemAt(list->GetCursor());
    if (!item)
        return;
    state.cursorName = item->GetNameText();
    state.attributes = item->GetAttributes();
    state.marks = item->GetFlags() & kReportedMarks;
}

/// Whether the system refuses `path` for its length: the whole path or
/// one of its names is longer than it takes.
bool IsTooLong(const ZQPath& path)
{
    return plat::GetFileAttributes(path) == plat::INVALID_FILE_ATTRIBUTES &&
           plat::GetLastError() == plat::ERROR_FILENAME_EXCED_RANGE;
}

/// A file tray: what has the extension FTR and is no folder, a link to it
/// followed. Asked of the entry itself, which a folder that may be passed
/// through but not listed holds all the same.
bool IsTray(const ZQPath& path)
{
    if (!path.HasExtension("FTR"))
        return false;
    const plat::FileKind kind = plat::GetFileKind(path.GetText());
    return kind != plat::FileKind::kNone && kind != plat::FileKind::kDirectory;
}

/// Whether a pane can show `path`: a folder, a tray or an archive.
bool OpensAsFolder(const ZQPath& path)
{
    if (IsTray(path))
        return true;
    if (!path.Exists())
        return false;
    return !path.IsFile() || ZQVirtualFolderRules::RecogniseArchive(path) != nullptr;
}

ZQAutomationHost::Rect ScreenRect(const QRect& rect)
{
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

/// The cursor item's cell of the pane's file view on the screen; empty
/// while there is no view or list.
QRect CursorCell(const CMainFrame& frame, int pane)
{
    const CFilerView* view = frame.GetFilerView(pane);
    const ZQFileOperator* list = CurrentList(pane);
    if (!view || !list)
        return {};
    const QRect cell = view->GetGrid().ItemRect(list->GetCursor());
    return QRect(view->mapToGlobal(cell.topLeft()), cell.size());
}

}  // namespace

bool ZQAppAutomationHost::ReadState(State& state)
{
    ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance();
    if (!m_frame || !factory)
        return false;
    state.currentPane = factory->GetActivePaneIndex();
    for (int pane = 0; pane < 2; ++pane)
        ReadPane(factory->GetCurrentList(pane), state.panes[pane]);
    return true;
}

ZQAutomationHost::ChangeDirResult ZQAppAutomationHost::ChangeDir(int paneCode, const std::string& path,
                                                                  const std::string& cursorName, std::string& refusal)
{
    ZQPath directory(path);
    // "C:" is the drive's root, and is named as every root is, with its
    // backslash, as the pane lists it.
    if (directory.IsDriveRelative())
        directory.ResolveDriveRelative(ZQPath(directory.GetDriveIndex()).GetText());
    directory.ResolveDotNames();
    if (IsTooLong(directory))
        return ChangeDirResult::kTooLong;
    // The real case stops at the first name that is not there; a folder
    // that is missing, or a file that opens as no folder, is refused
    // rather than replaced by a parent.
    ZQPath real = directory;
    real.MakeRealCase();
    // A folder that may be passed through but not listed tells no case:
    // what is named in it is taken as it is named.
    if (!real.IsSameDir(directory) && ZQTrayFile::Exists(directory))
        real = directory;
    if (!real.IsSameDir(directory) || !OpensAsFolder(real))
        return ChangeDirResult::kNotFound;
    // Told now, rather than by a pane that would wait on a pipe or fill
    // the memory with a tray too large to list.
    if (IsTray(real)) {
        refusal = ZQTrayFile::ExplainUnlistable(real, plat::ERROR_SUCCESS);
        if (!refusal.empty())
            return ChangeDirResult::kNotListable;
    }
    CMainFrameVisitor::Post(std::make_unique<ZQChangeDirVisitor>(paneCode, real, cursorName));
    return ChangeDirResult::kPosted;
}

void ZQAppAutomationHost::SetCurrentPane(int pane)
{
    if (m_frame)
        m_frame->PostActivatePane(pane);
}

void ZQAppAutomationHost::MoveCursor(int pane, const std::string& name)
{
    Post([pane, name](CMainFrame& frame) {
        ZQFileOperator* list = CurrentList(pane);
        if (!list)
            return;
        const int index = list->IndexOfName(name);
        if (index >= list->GetCount())
            return;
        // As the cursor keys move it: the page follows the cursor.
        if (CFilerView* view = frame.GetFilerView(pane))
            view->MoveCursor(list->GetCursor(), index);
        else
            list->SetCursor(index);
        frame.OnCommand(kCmdRedrawAll);
    });
}

void ZQAppAutomationHost::Refresh(int pane)
{
    Post([pane](CMainFrame&) {
        if (ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance())
            factory->UpdateCurrentTab(pane);
    });
}

bool ZQAppAutomationHost::SetMark(int pane, unsigned int mark)
{
    ZQFileOperator* list = m_frame ? CurrentList(pane) : nullptr;
    if (!list)
        return false;
    const int index = list->GetCursor();
    ZQFileItem* item = list->ItemAt(index);
    if (!item)
        return true;
    // A write-locked item is never marked; MarkItem keeps it so.
    if (mark == 0)
        list->UnmarkIndex(index);
    else
        list->MarkItem(*item);
    // The view hears of it as of the pane's own mark command.
    if (CFilerView* view = m_frame->GetFilerView(pane))
        view->RefreshItem(index);
    return true;
}

bool ZQAppAutomationHost::CollectMarked(int paneCode, std::vector<std::string>& paths)
{
    ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance();
    if (!m_frame || !factory)
        return false;
    const int pane = paneCode == kCurrentPane ? factory->GetActivePaneIndex() : paneCode;
    paths.clear();
    const ZQFileOperator* list = factory->GetCurrentList(pane);
    if (!list)
        return true;
    const std::string folder = list->GetRealPath().GetText();
    for (int index = list->FirstTarget(); index < list->GetCount(); index = list->NextTarget(index))
        paths.push_back(ZQPath::Join(folder, list->ItemAt(index)->GetNameText()));
    return true;
}

std::uint32_t ZQAppAutomationHost::GetColor(int which)
{
    return m_frame ? m_frame->GetSettings().colors[which] : 0;
}

void ZQAppAutomationHost::SetColor(int which, std::uint32_t color)
{
    if (m_frame)
        m_frame->SetColor(static_cast<ZQFrameColor>(which), color);
}

void ZQAppAutomationHost::RedrawAllViews()
{
    Post([](CMainFrame& frame) { frame.OnCommand(kCmdRedrawAll); });
}

bool ZQAppAutomationHost::SetWallPaper(int pane, bool infoView, const std::string& file, int flags)
{
    if (!m_frame)
        return true;
    CBaseView* view = infoView ? static_cast<CBaseView*>(m_frame->GetInfoView(pane))
                               : static_cast<CBaseView*>(m_frame->GetFilerView(pane));
    return !view || view->SetWallpaper(file, flags);
}

bool ZQAppAutomationHost::GetItemInfoString(int pane, std::string& line)
{
    const CFilerView* view = m_frame ? m_frame->GetFilerView(pane) : nullptr;
    const ZQFileOperator* list = CurrentList(pane);
    if (!view || !list)
        return false;
    // The view's columns, but names and extensions never cut.
    FileInfoColumns record = view->GetDisplayRecord();
    record.LongNameMax = 255;
    record.ExtNameMax = 255;
    std::unique_ptr<ZQRender> renderer = list->NewRenderer();
    renderer->Layout(record);
    renderer->RenderLine(list->GetCursor(), line, false);
    return true;
}

void ZQAppAutomationHost::StatusBarMessage(const std::string& text)
{
    Post([text](CMainFrame& frame) { frame.SetStatusText(text); });
}

bool ZQAppAutomationHost::GetWindowRect(int code, Rect& rect)
{
    if (!m_frame)
        return false;
    switch (code) {
    case 0:
        rect = ScreenRect(m_frame->frameGeometry());
        return true;
    case 1:
    case 2:
        rect = ScreenRect(m_frame->GetInfoViewRect(code - 1));
        return true;
    case 3:
    case 4:
        rect = ScreenRect(m_frame->GetFilerViewRect(code - 3));
        return true;
    case 5:
    case 6:
        rect = ScreenRect(CursorCell(*m_frame, code - 5));
        return true;
    default:
        return false;
    }
}

bool ZQAppAutomationHost::GetWindowHandle(int code, std::int32_t& handle)
{
    if (!m_frame || code < 0 || code > 4)
        return false;
    const QWidget* windows[] = {m_frame, m_frame->GetInfoView(0), m_frame->GetInfoView(1), m_frame->GetFilerView(0),
                                m_frame->GetFilerView(1)};
    const QWidget* window = windows[code];
    // The views are no windows of their own under Qt, and asking for one
    // would make them one: they answer the window they draw in. X window
    // ids fit the interface's 32 bits.
    if (!window)
        handle = 0;
    else if (window == m_frame)
        handle = static_cast<std::int32_t>(m_frame->winId());
    else
        handle = static_cast<std::int32_t>(window->effectiveWinId());
    return true;
}

void ZQAppAutomationHost::WriteAllSettings()
{
    if (ZQAppServices* services = ZQAppServices::GetExistingInstance())
        services->SaveOptions();
}

void ZQAppAutomationHost::ReadAllSettings()
{
    // The settings watch stops while the options are read, and restarts.
    if (ZQAppServices* services = ZQAppServices::GetExistingInstance())
        services->ReloadOptions();
}

std::string ZQAppAutomationHost::GetUserHome()
{
    return ZQOptions::ConfigDir.Get().MakeRealCase().GetText();
}

std::string ZQAppAutomationHost::GetProgramPath()
{
    // The executable that really runs, as the program names paths.
    const std::string host = QCoreApplication::applicationFilePath().toStdString();
    const std::string path = ZQTypedPath::ToProgram(host);
    return path.empty() ? host : path;
}

bool ZQAppAutomationHost::IsViewerOpen()
{
    return ZQTextViewerState::IsOpen();
}

std::string ZQAppAutomationHost::GetViewerCurrentLine()
{
    return ZQTextViewerState::GetCurrentLine();
}
