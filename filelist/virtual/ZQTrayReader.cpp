/*
 * Runs ZQFileTray::Read on a fresh copy on a worker thread and hands the result to the
 * user-interface thread. The constructor copies the tray's file path, folder path, pane and serial
 * there. Run reads with progress reported through ZQTrayReadStatus and posts a ZQTrayReadVisitor
 * carrying the fresh copy, or a null copy when the read failed. The visitor finds the tab by
 * serial, then either takes the copy into the shown tray or starts a folder change.
 */
#include "filelist/virtual/ZQTrayReader.h"

#include "filelist/ZQFolderFactory.h"
#include "filelist/ZQFolderFactoryVisitor.h"
#include "filelist/ZQRetireFolder.h"
#include "filelist/ZQVisitorPost.h"
#include "filelist/virtual/ZQFileTray.h"
#include "filelist/virtual/ZQTrayReadStatus.h"

#include <utility>

namespace {

// The end of a background read, on the user-interface thread.
class ZQTrayReadVisitor final : public ZQFolderFactoryVisitor {
public:
    ZQTrayReadVisitor(std::uint64_t serial, std::unique_ptr<ZQFileTray> fresh, bool keepMarks, bool statusShown)
        : m_serial(serial), m_fresh(std::move(fresh)), m_keepMarks(keepMarks), m_statusShown(statusShown)
    {
    }
    // Whatever fresh copy the visitor still holds, also after Visit returned early, goes to
    // RetireFolderObject.
    ~ZQTrayReadVisitor() override { RetireFolderObject(std::move(m_fresh)); }

    bool Visit(ZQFolderFactory& factory) override
    {
        // The status bar is cleared first, so a percentage shown during the read does not stay
        // even when the tab is gone.
        if (m_statusShown)
            factory.StatusText.Emit("");
        int pane = 0;
        int tab = 0;
        // The tab may show another folder by now: then the read is for nobody.
        if (!factory.FindTabOfSerial(m_serial, pane, tab))
            return false;
        auto* tray = dynamic_cast<ZQFileTray*>(factory.GetList(pane, tab));
        if (!tray)
            return false;
        bool againKeepsMarks = true;
        // BackgroundReadEnded is called before either branch, so the tray learns that its read
        // ended also when the read failed. It answers whether another read is wanted and whether
        // that read keeps marks.
        const bool again = tray->BackgroundReadEnded(againKeepsMarks);
        if (!m_fresh) {
            factory.StartFolderChange(pane, tab, tray->GetPath(), tray->GetCursorName().GetText(), false);
            return false;
        }
        // The icon reader is stopped while TakeFresh replaces the entries, and started again after
        // the running locks are applied to them.
        tray->StopIconReader(false);
        tray->TakeFresh(*m_fresh, m_keepMarks);
        factory.ApplyRunningLocks(*tray, tray->GetPath());
        tray->StartIconReader();
        if (!m_keepMarks)
            factory.TabChanged.Emit(pane, tab);
        if (factory.IsListShown(tray))
            factory.PaneContentsChanged.Emit(pane);
        // A further read asked for during this one starts only after the fresh copy has been taken
        // in.
        if (again)
            tray->ReadInBackground(againKeepsMarks);
        return true;
    }

private:
    std::uint64_t m_serial;
    std::unique_ptr<ZQFileTray> m_fresh;
    bool m_keepMarks;
    bool m_statusShown;
};

}  // namespace

ZQTrayReader::ZQTrayReader(const ZQFileTray& tray, bool keepMarks)
    : ZQWorkThread("TrayReader:" + tray.GetTrayPath().GetText()),
      m_fresh(std::make_unique<ZQFileTray>()),
      m_serial(tray.GetSerial()),
      m_keepMarks(keepMarks)
{
    m_fresh->SetTrayPath(tray.GetTrayPath());
    m_fresh->SetPath(tray.GetPath());
    m_fresh->SetPane(tray.GetPane());
}

ZQTrayReader::~ZQTrayReader()
{
    RetireFolderObject(std::move(m_fresh));
}

bool ZQTrayReader::Run()
{
    ZQTrayReadStatus status(m_fresh->GetTrayPath(), [this] { return StopRequested(); });
    // The callback refers to `status` on this stack, so it is cleared right after Read returns.
    m_fresh->SetReadProgress([&status](std::uint64_t done, std::uint64_t total) { return status.Report(done, total); });
    const bool read = m_fresh->Read(m_fresh->GetTrayPath());
    m_fresh->SetReadProgress({});
    // A stopped reader posts nothing, and the destructor retires its fresh copy.
    if (StopRequested())
        return false;
    // A failed read posts a null copy, which makes the visitor start a folder change instead.
    if (!read)
        m_fresh.reset();
    PostFolderFactoryVisitor(std::make_unique<ZQTrayReadVisitor>(m_serial, std::move(m_fresh), m_keepMarks,
                                                                 status.WasShown()));
    return read;
}
